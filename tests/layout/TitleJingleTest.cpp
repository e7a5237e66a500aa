// The splash's title jingle as the game's own files play it: the splash starts it once and
// never again, its song does not loop, and the splash's leave transition (the box, or the plain
// fade of reduced motion) fades the music out to silence over its frames rather than cutting it.
#include "LayoutEngineSupport.h"
#include "RecordingTest.h"

#include "layout/LayoutNumbers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float frameStep = 1.0f / 60.0f;

class RecordingMusic final : public JX::LayoutMusicManager {
public:
    uint32_t LoadSong(const char* name) override
    {
        loaded.emplace_back(name);
        return JX::nameHash(name);
    }
    void PlaySong(uint32_t id) override { played.push_back(id); }
    void StopSong(uint32_t id, bool) override { stopped.push_back(id); }
    void SetVolume(float volume) override { volumes.push_back(volume); }

    std::vector<std::string> loaded;
    std::vector<uint32_t> played;
    std::vector<uint32_t> stopped;
    std::vector<float> volumes;
};

std::unique_ptr<JX::Layout> loadGameLayout(const char* file, JX::LayoutMusicManager& music)
{
    auto layout = std::make_unique<JX::Layout>(nullptr, &music, nullptr);
    if (!JX::LayoutFromXML::Load(*layout, (std::string(TOLVIK_SOURCE_RES) + "/" + file).c_str(), true))
        return nullptr;
    layout->Activate();
    return layout;
}

std::string readResource(const char* file)
{
    std::ifstream in(std::string(TOLVIK_SOURCE_RES) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's resource folder, where the layouts find the macro files they include.
// The layouts are drawn (a key's music volume is applied as the item is drawn) through the
// render layer's recording driver.
class TitleJingle : public RecordingTest {
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        saved_ = JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources);
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, TOLVIK_SOURCE_RES "/");
    }
    void TearDown() override
    {
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, saved_.c_str());
        RecordingTest::TearDown();
    }

    layout_test::EngineHooks hooks_;
    JX::TString saved_;
};

} // namespace

TEST_F(TitleJingle, TheSplashStartsItOnceAndItsSongDoesNotLoop)
{
    const std::string list = readResource("res.xml");
    const size_t entry = list.find("<item id=\"title_jingle\"");
    ASSERT_NE(entry, std::string::npos);
    const std::string line = list.substr(entry, list.find("</item>", entry) - entry);
    EXPECT_NE(line.find("<param id=\"loop\" value=\"false\"/>"), std::string::npos) << line;

    RecordingMusic music;
    const auto splash = loadGameLayout("layout_quorvane.xml", music);
    ASSERT_NE(splash, nullptr);
    // Past the splash's whole time (it sets finished after about five seconds) and beyond.
    for (float t = 0.0f; t < 8.0f; t += frameStep)
        splash->Update(frameStep, nullptr);
    EXPECT_EQ(splash->GetVariable("finished"), "1");
    ASSERT_EQ(music.played.size(), 1u) << "the jingle starts once";
    EXPECT_EQ(music.played[0], JX::nameHash("title_jingle"));
    EXPECT_TRUE(music.stopped.empty());
}

// The splash leaves through the box, or with reduced motion through the plain fade; it sets
// the music to fade out on either.
TEST_F(TitleJingle, TheSplashsLeaveTransitionFadesTheMusicToSilence)
{
    for (const char* file : {"layout_exit_box.xml", "layout_exit_fade.xml"}) {
        SCOPED_TRACE(file);
        RecordingMusic music;
        const auto leave = loadGameLayout(file, music);
        ASSERT_NE(leave, nullptr);
        leave->SetVariableInt("vol_start", 1);
        leave->SetVariableInt("vol_end", 0);
        float seconds = 0.0f;
        for (; seconds < 3.0f && leave->GetVariable("finished") != "1"; seconds += frameStep) {
            leave->Update(frameStep, nullptr);
            leave->Draw();
        }
        ASSERT_EQ(leave->GetVariable("finished"), "1");
        ASSERT_GE(music.volumes.size(), 2u);
        EXPECT_FLOAT_EQ(music.volumes.front(), 1.0f);
        EXPECT_FLOAT_EQ(music.volumes.back(), 0.0f) << "silent when the next screen comes";
        int between = 0;
        for (size_t i = 1; i < music.volumes.size(); ++i) {
            EXPECT_LE(music.volumes[i], music.volumes[i - 1] + 1e-6f) << "frame " << i;
            if (music.volumes[i] > 0.02f && music.volumes[i] < 0.98f)
                ++between;
        }
        EXPECT_GE(between, 15) << "a fade of a quarter second or more, not a cut, over " << seconds << " s";
    }
}
