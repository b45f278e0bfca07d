#pragma once
// ContentTest: a clean content state for each test: fresh preferences, a temporary assets folder, empty
// tables and services, a fixed random seed.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/board/Grid.h"
#include "engine/io/TemporaryFolder.h"

class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    // Writes assets/<file>, e.g. "Config/stage.csv".
    void Asset(const std::string& file, std::string_view text) const;
    // Stage and level tables in the asset layout: column names, a description line, type names, rows.
    void StageTable(const std::vector<std::string>& rows) const;
    void LevelTable(const std::vector<std::string>& rows) const;

    engine::TemporaryFolder folder_;
};

// The characters that `path` picks from `question`, in path order; "?" for a key outside the board.
std::string SpellAlongPath(std::string_view question, const std::vector<std::string>& path, Grid grid);

// The preference entry named in quotes after "preference entry" in the captured error lines, or "".
std::string BackupEntryNamedInErrors(const std::vector<std::string>& errorLines);
