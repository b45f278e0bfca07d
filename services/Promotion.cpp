/*
 * Shows a promotion's picture as a banner over the game, held back until enough minutes have
 * passed since the last one. ShowPromotion hands the server's JSON to the single instance;
 * LoadSettings checks it and the stored date, then starts Download, a coroutine that ends in
 * PlaceBanner and Show. From then on OnGUI eases the banner toward its target on each pass and
 * turns taps into OpenLink or Hide. FollowVisibility keeps the ImGui panel registered only while a
 * layer and a ready, visible banner exist, so it must run after any change to these.
 */
#include "services/Promotion.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "engine/io/Http.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/MobileNativeDesktop.h"
#include "services/ServerPath.h"

namespace {

using Clock = std::chrono::system_clock;

constexpr std::string_view kMountName = "BuildSettings";
// Must itself be a date ParseDate accepts, because LastShowing falls back on it and dereferences
// the result unchecked.
constexpr std::string_view kNeverShown = "01/01/2000 00:00:00";
// Characters other than 0 must match exactly. The offsets in ParseDate (0, 3, 6, 11, 14, 17)
// follow this layout, and so does the format in DateText; the three have to change together.
constexpr std::string_view kDatePattern = "00/00/0000 00:00:00";  // 0: a digit
constexpr int kDefaultIntervalMinutes = 60;

// The game's own close button and tick, drawn at the banner's button size.
constexpr std::string_view kCloseSprite = "btn_close";
constexpr std::string_view kConfirmSprite = "icon-complete";
constexpr float kButtonPixels = 70;

constexpr float kScreenShare = 0.95f;  // of each side of the screen the banner may take
constexpr float kMargin = 10;          // between the buttons and the banner's edges
constexpr float kHiddenBelow = 30;     // the hidden banner's top edge, below the screen's bottom edge
// Nine tenths of the distance remain after each step: 100 pixels become 90, then 81, so the banner
// slows down as it arrives.
constexpr float kEasing = 0.1f;        // of the distance left, covered every frame
// How long the banner may slide before it stops being drawn. At 60 frames a second that is 30
// steps, after which about 4% of the distance is left.
constexpr double kHideSeconds = 0.5;
const ImVec4 kScreenBox{0, 0, 0, 0.5f};

constexpr ImGuiWindowFlags kBareWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                         ImGuiWindowFlags_NoFocusOnAppearing;

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "60"
    // passes, while "60 min", "1.5" and an empty text do not. A number too large for an int comes
    // back as an error.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The text under `key`; nullopt when it is missing or not text.
std::optional<std::string> TextAt(const nlohmann::json& settings, const char* key) {
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// "interval" as integer text, as the server writes it, or as a JSON integer.
int IntervalMinutes(const nlohmann::json& settings) {
    const auto found = settings.find("interval");
    // A missing interval is ordinary and takes the default silently; only one that is present but
    // unusable is logged.
    if (found == settings.end()) return kDefaultIntervalMinutes;
    std::optional<int> minutes;
    if (found->is_string())
        minutes = WholeNumber(found->get_ref<const std::string&>());
    else if (found->is_number_integer())
        minutes = WholeNumber(found->dump());  // through its text, so the range is checked the same way
    if (minutes) return *minutes;
    engine::Log::Warning("Promotion :: \"interval\" is {}, not a whole number of minutes; {} is taken",
                         engine::JsonExcerpt(*found), kDefaultIntervalMinutes);
    return kDefaultIntervalMinutes;
}

// Local time without a zone and in whole seconds, so ParseDate has to read it back as local time
// as well.
std::string DateText(Clock::time_point when) {
    return fmt::format("{:%m/%d/%Y %H:%M:%S}", fmt::localtime(Clock::to_time_t(when)));
}

// A local date and time written as DateText writes it; nullopt for anything else, a 30 February too.
std::optional<Clock::time_point> ParseDate(std::string_view text) {
    if (text.size() != kDatePattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kDatePattern[i] == '0' ? !digit : text[i] != kDatePattern[i]) return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        // The dereference relies on the loop above, which has proved these places to be digits;
        // four digits at most cannot overflow an int.
        return *WholeNumber(text.substr(at, length));
    };
    std::tm fields{};
    // tm counts months from 0 and years from 1900: "03/15/2024" gives tm_mon 2 and tm_year 124.
    fields.tm_mon = number(0, 2) - 1;
    fields.tm_mday = number(3, 2);
    fields.tm_year = number(6, 4) - 1900;
    fields.tm_hour = number(11, 2);
    fields.tm_min = number(14, 2);
    fields.tm_sec = number(17, 2);
    // Lets mktime work out whether daylight saving applied on that date.
    fields.tm_isdst = -1;
    // Checked before mktime, which would quietly carry the excess: 12:75 would become 13:15 on the
    // same day, and the comparison of day and month below would not notice.
    if (fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 59) return std::nullopt;
    // mktime rewrites its argument, so it gets a copy and the fields as written stay for
    // comparison. 02/30/2023 comes back as 03/02 and is refused, and month 00 comes back as
    // December.
    std::tm normalised = fields;
    const std::time_t when = std::mktime(&normalised);
    // mktime carries a day past the month's end into the next month.
    if (when == -1 || normalised.tm_mday != fields.tm_mday || normalised.tm_mon != fields.tm_mon)
        return std::nullopt;
    // The clock counts in nanoseconds and ends in 2262: a later date would overflow it.
    constexpr auto kLastSecond =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count();
    // Compared as 64 bits: where time_t is 32 bits wide (WebAssembly) it cannot reach the bound at all.
    const auto seconds = static_cast<std::int64_t>(when);
    if (seconds > kLastSecond || seconds < -kLastSecond) return std::nullopt;
    return Clock::from_time_t(when);
}

Clock::time_point LastShowing() {
    const std::string stored = engine::Prefs().GetString(Promotion::kDateKey, kNeverShown);
    if (const auto when = ParseDate(stored)) return *when;
    engine::Log::Warning("Promotion :: \"{}\" holds \"{}\", not a date like {}; taken as never shown",
                         Promotion::kDateKey, engine::Excerpt(stored), kNeverShown);
    // An unreadable stored date counts as very old, so it does not hold the next banner back.
    return *ParseDate(kNeverShown);
}

// A window of exactly `area`, with nothing around its content. Pair with ImGui::End().
void BeginWindow(const char* name, const engine::Rect& area, ImGuiWindowFlags flags) {
    // Position and size apply to the next Begin only, so they are set again on each pass; that is
    // how the banner's windows follow the layout as it moves.
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    ImGui::Begin(name, nullptr, flags);
}

// `area` is inside the current window.
void DrawPicture(const engine::Texture* picture, const engine::Rect& area) {
    if (!picture) return;
    // The draw list works in screen coordinates, so the window's origin is added: an area at x 10
    // in a window at x 100 is drawn at 110. TapArea needs no such step, since SetCursorPos counts
    // from the window.
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 from{origin.x + area.x, origin.y + area.y};
    ImGui::GetWindowDrawList()->AddImage(engine::ImGuiLayer::TextureId(*picture), from,
                                         {from.x + area.width, from.y + area.height});
}

// An invisible button over `area`, inside the current window; true when it was tapped.
bool TapArea(const char* id, const engine::Rect& area) {
    if (area.width <= 0 || area.height <= 0) return false;  // ImGui asserts on an empty button
    ImGui::SetCursorPos({area.x, area.y});
    return ImGui::InvisibleButton(id, {area.width, area.height});
}

std::shared_ptr<const engine::Texture> ButtonPicture(engine::RenderDevice& device, std::string_view sprite) {
    const int pixels = static_cast<int>(kButtonPixels);
    return engine::SpriteAtlas::Shared().Get(device, sprite, pixels, pixels);
}

}  // namespace

void Promotion::ShowPromotion(const std::string& data) {
    Promotion* promotion = instance.Get();
    if (!promotion) promotion = MakeInstance();
    if (promotion) promotion->LoadSettings(data);
}

void Promotion::UseLayer(engine::ImGuiLayer* layer) {
    // The panel number belongs to the old layer, so it is removed there before the pointer
    // changes. With panel_ back at 0, FollowVisibility registers a fresh panel on the new layer,
    // or none when the layer is null.
    if (layer_ && panel_) layer_->RemovePanel(panel_);
    panel_ = 0;
    layer_ = layer;
    FollowVisibility();
}

void Promotion::ResetForTests() {
    instance.Reset();
    FollowVisibility();
}

void Promotion::Show() {
    // A countdown left from an earlier Hide would otherwise finish during the new showing and take
    // the banner away.
    StopSequence(hiding_);
    hiding_ = 0;
    isVisible_ = true;
    layout_.targetWindowPosition = layout_.showPosition;
    FollowVisibility();
}

void Promotion::Hide() {
    // Only the target changes here. isVisible_ stays true until FinishHiding ends, so OnGUI goes
    // on drawing the slide out; a second Hide in the meantime does not restart the countdown.
    layout_.targetWindowPosition = layout_.hidePosition;
    if (!hiding_) hiding_ = StartSequence(FinishHiding());
}

void Promotion::OnDestroy() {
    // A component that is no longer the current instance must not clear the slot or drop the panel
    // of the one that is.
    if (instance.Get() != this) return;
    instance.Reset();
    FollowVisibility();
}

Promotion* Promotion::MakeInstance() {
    if (!engine::Scene::HasCurrent()) {
        engine::Log::Error("Promotion :: there is no scene to show a banner in; the promotion is dropped");
        return nullptr;
    }
    engine::Scene& scene = engine::Scene::Current();
    engine::Node* node = scene.Find(kMountName);
    if (!node) node = scene.CreateNode(std::string(kMountName));
    Promotion& created = node->AddComponent<Promotion>();
    // The button sizes are set once here, and PlaceBanner depends on them. The close picture stays
    // at the origin of its own window, while PlaceBanner moves the confirm picture to the banner's
    // corner.
    created.layout_.closeImageRect = {0, 0, kButtonPixels, kButtonPixels};
    created.layout_.confirmImageRect = {0, 0, kButtonPixels, kButtonPixels};
    instance = &created;
    return &created;
}

void Promotion::LoadSettings(const std::string& data) {
    // The text came inside a string of the server's reply, whose caps never saw its brackets.
    std::string problem;
    const std::optional<nlohmann::json> parsed =
        engine::ParseJson(data, {kMaxServerReplyBytes, kMaxServerReplyDepth}, problem);
    if (!parsed) {
        engine::Log::Warning("Promotion :: the promotion settings are not JSON: {}; no banner", problem);
        return;
    }
    const nlohmann::json& settings = *parsed;
    if (!settings.is_object()) {
        engine::Log::Warning("Promotion :: the promotion settings are a JSON {}, not an object; no banner",
                             settings.type_name());
        return;
    }
    const std::optional<std::string> source = TextAt(settings, "source");
    const std::optional<std::string> url = TextAt(settings, "url");
    if (!source || !url) {
        engine::Log::Warning("Promotion :: the promotion settings have no text \"{}\"; no banner",
                             source ? "url" : "source");
        return;
    }
    const int interval = IntervalMinutes(settings);
    // With an interval of 60 and a last showing at 12:00:00, 12:59:59 counts as 59 minutes and is
    // held back, while 13:00:00 counts as 60 and goes ahead.
    const Clock::time_point now = Clock::now();
    // Whole minutes, the fraction dropped toward zero.
    if (std::chrono::duration_cast<std::chrono::minutes>(now - LastShowing()).count() < interval) return;

    StopSequence(download_);  // a later promotion replaces one still downloading
    download_ = StartSequence(Download(*source, *url));
    // Written when the download starts, not when the banner appears, so a download that fails
    // still begins a new interval.
    engine::Prefs().SetString(kDateKey, DateText(now));
}

// The texts are taken by value because the coroutine outlives the caller's parsed JSON; references
// would dangle after the first wait.
engine::Sequence Promotion::Download(std::string source, std::string url) {
    link_ = std::move(url);
    const std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(source);
    // A named wait: GCC 12 destroys a lambda made inside a co_await expression twice.
    engine::WaitUntil arrived([request] { return request->IsDone(); });
    co_await arrived;
    // Error covers a request that failed outright; the status check below covers a reply that did
    // arrive but carries a code such as 404 instead of a picture.
    if (!request->Error().empty()) {
        engine::Log::Warning("Promotion :: cannot download the banner picture {}: {}; no banner",
                             engine::Excerpt(source), request->Error());
        co_return;
    }
    if (request->Status() < 200 || request->Status() >= 300) {
        engine::Log::Warning("Promotion :: the banner picture {} came back with HTTP status {}; no banner",
                             engine::Excerpt(source), request->Status());
        co_return;
    }
    std::string problem;
    std::unique_ptr<engine::Texture> picture;
    if (engine::RenderDevice* device = engine::RenderDevice::Current())
        picture = device->CreateTexture(request->Bytes(), problem);
    else
        problem = "there is no render device to draw it with";
    // Having no render device and having bytes that make no texture both end here, each with its
    // reason in problem.
    if (!picture) {
        engine::Log::Warning("Promotion :: the banner picture {} cannot be shown: {}; no banner",
                             engine::Excerpt(source), problem);
        co_return;
    }
    PlaceBanner(std::move(picture));
}

// Fits the picture into the screen and starts it below the screen, on its way up.
void Promotion::PlaceBanner(std::unique_ptr<engine::Texture> picture) {
    image = std::move(picture);
    Layout& layout = layout_;
    const auto screenWidth = static_cast<float>(engine::Screen::Width());
    const auto screenHeight = static_cast<float>(engine::Screen::Height());
    layout.screenRect = {0, 0, screenWidth, screenHeight};

    const auto pictureWidth = static_cast<float>(image->Width());
    const auto pictureHeight = static_cast<float>(image->Height());
    // The smaller ratio keeps both sides within their share and the proportions intact. A 1000x500
    // picture on a 1920x1080 screen gets min(1.824, 2.052), so it is drawn at 1824x912; small
    // pictures are enlarged the same way.
    const float scale =
        std::min(screenWidth * kScreenShare / pictureWidth, screenHeight * kScreenShare / pictureHeight);
    const float width = pictureWidth * scale, height = pictureHeight * scale;
    layout.imageRect = {0, 0, width, height};

    // Centred when shown: that 1824x912 banner rests at (48, 84) and hides at (48, 1110). Both
    // positions share their x, which is why OnGUI eases y alone.
    layout.showPosition = {(screenWidth - width) * 0.5f, (screenHeight - height) * 0.5f};
    layout.hidePosition = {layout.showPosition.x, screenHeight + kHiddenBelow};
    layout.imageWindowRect = {layout.hidePosition.x, layout.hidePosition.y, width, height};

    // x is settled here because the banner only moves vertically; y is left as it was, since OnGUI
    // computes it on each pass.
    layout.closeWindowRect = {layout.imageWindowRect.x + kMargin, layout.closeWindowRect.y,
                              layout.closeImageRect.width, layout.closeImageRect.height};
    // Relative to the banner's window, not the screen: with 1824x912 and 70-pixel buttons the
    // badge sits at (1744, 832).
    layout.confirmImageRect.x = width - layout.confirmImageRect.width - kMargin;
    layout.confirmImageRect.y = height - layout.confirmImageRect.height - kMargin;
    Show();
}

engine::Sequence Promotion::FinishHiding() {
    co_await engine::WaitSeconds{kHideSeconds};
    // Cleared because this sequence is about to end; a leftover number would keep the next Hide
    // from starting a countdown.
    hiding_ = 0;
    isVisible_ = false;
    FollowVisibility();
}

void Promotion::OpenLink() {
    engine::platform::SystemServices& system = engine::platform::SystemServices::Current();
    if (!mobilenative::IsOpenableHere(link_)) {
        engine::Log::Warning(
            "Promotion :: the banner's link \"{}\" is not an address the game opens here; "
            "not opened",
            engine::Excerpt(link_));
    } else if (!system.Windowed()) {
        engine::Log::Info("Promotion :: a headless run opens no link; \"{}\" is not opened",
                          engine::Excerpt(link_));
    } else if (const std::string problem = system.OpenAddress(link_); !problem.empty()) {
        engine::Log::Warning("Promotion :: cannot open the banner's link \"{}\": {}", engine::Excerpt(link_),
                             problem);
    }
    // The banner leaves whichever branch was taken, even when the link was refused or could not be
    // opened.
    Hide();
}

// One pass of the immediate-mode GUI: the screen box, the banner window with the picture and the badge,
// and the close button's window kept in front of it.
void Promotion::OnGUI() {
    engine::RenderDevice* device = engine::RenderDevice::Current();
    // Has to return before the style pushes below, which are undone only at the end of the method.
    if (!image || !isVisible_ || !device) return;
    Layout& layout = layout_;
    // Moves first, so all that is drawn in this pass uses the new position. From 1110 toward 84
    // the first step covers 102.6 pixels, to 1007.4.
    layout.imageWindowRect.y += (layout.targetWindowPosition.y - layout.imageWindowRect.y) * kEasing;

    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1, 1});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kScreenBox);

    // Clicks on it would bring it to the front, over the banner.
    BeginWindow("##Promotion screen", layout.screenRect,
                kBareWindow | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // The window has no content: its background dims the screen, and as it takes input, clicks
    // beside the banner land on it.
    ImGui::End();

    BeginWindow("##Promotion banner", layout.imageWindowRect, kBareWindow | ImGuiWindowFlags_NoBackground);
    DrawPicture(image.get(), layout.imageRect);
    // The tap area is the whole picture. The badge drawn next is only an image over it, so tapping
    // the badge opens the link too.
    const bool linkTapped = TapArea("link", layout.imageRect);
    DrawPicture(ButtonPicture(*device, kConfirmSprite).get(), layout.confirmImageRect);
    ImGui::End();

    // Taken from the banner's position after this pass's step, so the button stays at its lower
    // left corner while it slides.
    layout.closeWindowRect.y =
        layout.imageWindowRect.y + layout.imageWindowRect.height - layout.closeWindowRect.height - kMargin;
    BeginWindow("##Promotion close", layout.closeWindowRect, kBareWindow | ImGuiWindowFlags_NoBackground);
    DrawPicture(ButtonPicture(*device, kCloseSprite).get(), layout.closeImageRect);
    const bool closeTapped = TapArea("close", layout.closeImageRect);
    // Repeated on each pass, because a click on the banner raises the banner's window, and taps on
    // the close button would then reach the link beneath. It has to stand before End, while this
    // window is still the current one.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::End();

    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
    // Taps are acted on only after the windows are ended and the styles popped, so neither opening
    // an address nor hiding happens in the middle of the ImGui pass.
    if (linkTapped)
        OpenLink();
    else if (closeTapped)
        Hide();
}

void Promotion::FollowVisibility() {
    const Promotion* promotion = instance.Get();
    const bool wanted = layer_ && promotion && promotion->isReady() && promotion->isVisible_;
    // Acts only when the wish and the registration differ, so repeated calls neither add a second
    // panel nor remove one twice.
    if (wanted && !panel_) {
        panel_ = layer_->AddPanel(&DrawPanel);
    } else if (!wanted && panel_) {
        if (layer_) layer_->RemovePanel(panel_);
        panel_ = 0;
    }
}

void Promotion::DrawPanel() {
    // Looks the instance up on each call instead of binding to one, so a panel that outlasts its
    // promotion draws nothing.
    if (Promotion* promotion = instance.Get()) promotion->OnGUI();
}
