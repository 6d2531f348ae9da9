/*
 * Checks how a Habitat loads its resource group through a HabitatResourceLoader and gives it back.
 * ScriptedLoader stands in for the real loader: two flags decide whether loading and binding
 * succeed, and each call lands in a log that the tests compare as a whole, so the order of the
 * calls is checked as well as their presence. Image lookups go to a separate list, because their
 * order does not matter here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatResources.h"

namespace {

// Every image name maps to a distinct dummy handle; the handles are compared, never used.
alignas(8) char g_imageSlots[64];

// The flags must be set before the loader is handed to the habitat. A failing call is still
// logged, since the entry is pushed before the flag is returned.
class ScriptedLoader : public HabitatResourceLoader {
public:
    bool loadSucceeds = true;
    bool bindSucceeds = true;
    std::vector<std::string> calls;
    // Mutable because FindImage is const yet has to note the name it was asked for.
    mutable std::vector<std::string> images;

    bool LoadGroup(const std::string& group) override
    {
        calls.push_back("load " + group);
        return loadSucceeds;
    }
    bool BindHabitatResources(const std::string& group) override
    {
        calls.push_back("bind " + group);
        return bindSucceeds;
    }
    void DeleteGroup(const std::string& group) override { calls.push_back("delete " + group); }
    void ReportLoadFailure() override { calls.push_back("failure"); }
    ImageHandle FindImage(const std::string& name) const override
    {
        images.push_back(name);
        return Handle(name);
    }
    // Gives the slot of the first lookup of a name, so asking twice for one name gives equal
    // handles, and a name that was never looked up gives nullptr.
    ImageHandle Handle(const std::string& name) const
    {
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i] == name)
                return reinterpret_cast<ImageHandle>(&g_imageSlots[i]);
        return nullptr;
    }
};

}  // namespace

TEST(HabitatResources, LoadingAGroup)
{
    struct Case {
        const char* group;
        bool loadSucceeds;
        bool bindSucceeds;
        bool result;
        std::vector<std::string> calls;
        bool picturesSet;
    };
    const Case cases[] = {
        {"Habitat_Desert", true, true, true, {"load Habitat_Desert", "bind Habitat_Desert"}, true},
        {"Habitat_Desert", false, true, false, {"load Habitat_Desert", "failure"}, false},
        {"Habitat_Desert", true, false, false, {"load Habitat_Desert", "bind Habitat_Desert", "failure"}, false},
        {"habitat_desert", true, true, true, {"load habitat_desert"}, false},  // no habitat group
        {"undefined", true, true, true, {"load undefined"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Habitat h("Desert");
        h.groupName = c.group;
        ScriptedLoader loader;
        loader.loadSucceeds = c.loadSucceeds;
        loader.bindSucceeds = c.bindSucceeds;
        // A name that is not a habitat group still counts as success: the group is loaded, nothing
        // is bound and both pictures stay null. A failed load stops before the bind, and either
        // failure is reported once.
        EXPECT_EQ(h.LoadResources(loader), c.result);
        EXPECT_EQ(loader.calls, c.calls);
        if (c.picturesSet) {
            EXPECT_EQ(h.backgroundImage, loader.Handle("IMAGE_HABITAT_DESERT_BACK"));
            EXPECT_EQ(h.topImage, loader.Handle("IMAGE_HABITAT_DESERT_TOP"));
            // Handle gives nullptr for names nobody asked for, so the two equalities above would
            // also hold if no image had been fetched. This check and the next rule that out.
            EXPECT_NE(h.backgroundImage, nullptr);
            EXPECT_NE(h.backgroundImage, h.topImage);
        } else {
            EXPECT_EQ(h.backgroundImage, nullptr);
            EXPECT_EQ(h.topImage, nullptr);
        }
    }
}

TEST(HabitatResources, UnloadingDeletesTheGroup)
{
    Habitat h("Asia");
    h.groupName = "Habitat_Asia";
    ScriptedLoader loader;
    h.UnloadResources(loader);
    EXPECT_EQ(loader.calls, std::vector<std::string>{"delete Habitat_Asia"});
}
