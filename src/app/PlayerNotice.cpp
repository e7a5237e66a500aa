/*
 * Builds and shows the note about unreadable player files and failing saves. Refresh compares the
 * number of unreadable entries and the saves-failing flag with what was last told; only when
 * either changed does it rebuild the text through Compose. The first time there is text it loads
 * and starts the main layout, and it writes the text into the layout's "notice" variable. Compose
 * makes one localized line per entry. Advance and Draw do nothing while the text is empty.
 */
#include "app/PlayerNotice.h"

#include "appcore/LocaleManager.h"
#include "core/NameHash.h"
#include "data/UnreadableFiles.h"
#include "layout/Layout.h"

#include <cstring>

namespace JX {

namespace {

// Hashed at compile time; Refresh and Relayout both write the text under this key.
constexpr uint32_t noticeVariable = nameHash("notice");

// The text with each "%s" in turn replaced by the next of the values.
TString fillIn(const TString& text, const char* first, const char* second = "")
{
    // A third "%s" is copied as it stands. Example: "%s kept as %s" with ("Progress", "old.dat")
    // gives "Progress kept as old.dat".
    TString out;
    const char* values[] = {first, second};
    size_t used = 0;
    for (const char* c = text.c_str(); *c; ++c) {
        // A '%' at the very end meets c[1] == '\0', so it is copied and nothing past the
        // terminator is read.
        if (c[0] == '%' && c[1] == 's' && used < 2) {
            out.append(values[used++]);
            // Skips the 's' as well; the loop's own ++c steps past the '%'.
            ++c;
        } else {
            out.append(*c);
        }
    }
    return out;
}

// The locale key naming the progress a player's file holds ("notice_file_gameplay" for
// "gameplay.dat").
TString progressKey(const TString& fileName)
{
    TString key("notice_file_");
    // The name is cut at the first dot, so "save.backup.dat" gives "notice_file_save"; a name
    // without a dot is used whole.
    const char* dot = std::strchr(fileName.c_str(), '.');
    key.append(fileName.c_str(), dot ? static_cast<size_t>(dot - fileName.c_str()) : fileName.length());
    return key;
}

} // namespace

PlayerNotice::PlayerNotice()
    : GameState(id)
{
}

void PlayerNotice::Refresh(bool savesFailing)
{
    const size_t unreadable = UnreadableFiles::instance().entries().size();
    // Only the number of entries and the flag are compared; when both match what was last told,
    // nothing is recomposed or written.
    if (unreadable == unreadableTold_ && savesFailing == failingTold_)
        return;
    unreadableTold_ = unreadable;
    failingTold_ = savesFailing;
    Compose();
    // With empty text the layout is neither loaded nor updated. Draw and Advance skip it anyway.
    if (!Showing())
        return;
    // The layout is loaded lazily, on the first text, and only once.
    if (!GetLayout(Slot_Main)) {
        LoadLayout(Slot_Main, layout_file);
        StartLayout(Slot_Main);
    }
    // Checked again because loading may have left no layout.
    if (Layout* layout = GetLayout(Slot_Main))
        layout->GetVariable(noticeVariable) = text_;
}

void PlayerNotice::Compose()
{
    LocaleManager& texts = *locale;
    text_.clear();
    for (const UnreadableFiles::Entry& entry : UnreadableFiles::instance().entries()) {
        // The key is "notice_file_" plus the file's stem, e.g. "notice_file_gameplay".
        const TString what = texts.textOf(progressKey(entry.name).c_str());
        // An empty keptAs selects the template that names the file itself; otherwise the template
        // gets the name the damaged file was kept under.
        const TString line = entry.keptAs.empty()
            ? fillIn(texts.textOf("notice_unreadable_in_place"), what.c_str(), entry.name.c_str())
            : fillIn(texts.textOf("notice_unreadable"), what.c_str(), entry.keptAs.c_str());
        // Lines are joined by '\n', with none before the first.
        text_.append(text_.empty() ? "" : "\n").append(line);
    }
    // Reads the stored flag, so Relayout reuses the last value Refresh was given.
    if (failingTold_)
        text_.append(text_.empty() ? "" : "\n").append(texts.textOf("notice_unsaved"));
}

void PlayerNotice::Advance(float frameStep)
{
    // The step is stored before Update, which reads it.
    step = frameStep;
    if (Showing())
        GameState::Update();
}

void PlayerNotice::Draw()
{
    // Only its own layout: the tutorial overlay and transitions belong to the running screen.
    Layout* layout = GetLayout(Slot_Main);
    if (Showing() && layout)
        layout->Draw();
}

void PlayerNotice::Relayout()
{
    // Recomposes from the current locale's texts before the layout is laid out again.
    Compose();
    GameState::Relayout();
    if (Layout* layout = GetLayout(Slot_Main))
        layout->GetVariable(noticeVariable) = text_;
}

} // namespace JX
