#pragma once
// PreferenceStore: the game's saved key-value settings and progress, kept in one SQLite file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Values are strings (UTF-8), 32-bit integers or floats. Reading a missing key, or a key stored with
// another type, gives the default. Every Set and Delete is committed to disk before it returns (the game
// writes progress at every change and saves nothing at exit). No call throws: a write that fails is tried
// once more, then logged, and the store carries on, reporting that changes are being lost. Not
// thread-safe: use it from the main thread.
class PreferenceStore {
public:
    // Never fails. A damaged file (bytes that are no database, a -wal that is no log, pages that do not
    // check, or a table of another shape), with its -wal and -shm, is moved aside under a dated name and
    // replaced by a fresh store, into which every row that can still be read from it is copied; both are
    // logged. A file that cannot be opened for writing for any other reason (read-only, a folder in its
    // place) is left untouched and logged: the store then lives in memory, starting from the rows that
    // can be read from the file, and loses its changes at exit.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // --- Values
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    // NaN is refused (logged), keeping the previous value.
    void SetFloat(std::string_view key, float value);

    // --- Keys
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // --- Where the values live
    // True for InMemory() and for a file that could not be opened.
    bool IsInMemory() const { return file_.empty(); }
    // The file, or empty when in memory.
    const std::filesystem::path& File() const { return file_; }

    // --- Whether changes are kept
    // True once changes made now may not outlast the run: Open could not write the file, or a write
    // failed twice. Never true for InMemory(), which is meant to forget.
    bool LosesChanges() const { return losesChanges_; }
    // `listener` is called once, the first time changes are lost: at once when they already are.
    void OnLosingChanges(std::function<void()> listener);

private:
    struct Connection;
    using Value = std::variant<std::string, std::int32_t, float>;

    PreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
    // Both log a failure; Read then gives nullopt, as for a missing key or one of another kind.
    std::optional<Value> Read(std::string_view key) const;
    void Write(std::string_view key, const Value& value);

    // Read-only and unusable files: an in-memory store with the rows the file still gives.
    static std::unique_ptr<PreferenceStore> InMemoryCopyOf(const std::filesystem::path& file);
    void LoseChanges();

    std::unique_ptr<Connection> connection_;
    std::filesystem::path file_;
    bool losesChanges_ = false;
    std::function<void()> onLosingChanges_;
};

}  // namespace engine
