// UI placement on a 540x960 screen (half the reference size): anchors, pivots, parents, the
// object's scale as drawn, scroll-list slots and draw order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRect.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Scene;
using platform::SceneObject;
using platform::UiRect;

// Fields a test leaves unset keep UiRect's defaults, and the expected numbers count on them: the
// panel below sets only a size and is expected centred.
UiRect& Element(Scene& s, const char* name, SceneObject* parent = nullptr) {
    return s.CreateObject(name, parent).AddBehaviour<UiRect>();
}

// The checks are non-fatal, so a wrong rect reports each differing field; the failure names a line
// in here, not the calling one.
void ExpectRect(UiRect::Rect r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

TEST(UiLayout, AnchorsPivotsAndParentsPlaceInReferencePixels) {
    testing_support::TestWorld world;
    UiRect *topRight = nullptr, *child = nullptr;
    world.Load("ui", [&](Scene& s) {
        topRight = &Element(s, "coins");
        // Anchor is a fraction of the parent's area and pivot a fraction of the element's own
        // size, with y growing downwards, so {1, 0} pins top right corner to top right corner.
        topRight->anchor = {1, 0};
        topRight->pivot = {1, 0};
        topRight->position = {-40, 40};
        topRight->size = {200, 100};
        child = &Element(s, "icon", &topRight->Object());
        child->anchor = {0, 0.5f};
        child->pivot = {0, 0.5f};
        child->size = {80, 80};
    });
    // In reference pixels the right edge is 1080 - 40 = 1040 and the left edge 840; halved for
    // this screen that gives x = 420.
    ExpectRect(topRight->ScreenRect(540, 960), 540 - 20 - 100, 20, 100, 50);
    ExpectRect(child->ScreenRect(540, 960), 420, 20 + 25 - 20, 40, 40);
}

TEST(UiLayout, ScaleIsDrawnAroundEachCentreWhileTouchesKeepThePlaceAtRest) {
    testing_support::TestWorld world;
    UiRect *panel = nullptr, *button = nullptr, *springing = nullptr;
    world.Load("ui", [&](Scene& s) {
        panel = &Element(s, "panel");
        panel->size = {800, 400};
        panel->Object().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        button = &Element(s, "button", &panel->Object());
        button->anchor = {0.5f, 1};
        button->pivot = {0.5f, 1};
        button->position = {0, -40};
        button->size = {200, 100};
        // A corner pivot: the scale still works around the middle of what is drawn.
        springing = &Element(s, "springing", &panel->Object());
        springing->anchor = {0, 0};
        springing->pivot = {0, 0};
        springing->size = {200, 100};
        springing->Object().GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    });
    // ScreenRect leaves the object's scale out: 800x400 becomes 400x200 through the screen's half
    // alone, and the children below are placed in that unscaled rect.
    ExpectRect(panel->ScreenRect(540, 960), 270 - 200, 480 - 100, 400, 200);
    ExpectRect(button->ScreenRect(540, 960), 270 - 50, 480 + 100 - 20 - 50, 100, 50);
    ExpectRect(springing->ScreenRect(540, 960), 70, 380, 100, 50);

    std::map<std::string, platform::UiElement> drawn;
    // The map is keyed by object name, so names in this scene must stay unique or one element
    // would replace another.
    for (const auto& e : platform::UiLayout::Collect(world.Scene(), 540, 960))
        drawn[e.rect->Object().Name()] = e;
    // The panel pops at half size around its centre; its button shrinks and moves with it.
    ExpectRect(drawn["panel"].Drawn(), 270 - 100, 480 - 50, 200, 100);
    // The button rests with its centre at y = 535, 55 below the panel's; halved that is 27.5, so
    // the centre is drawn at 507.5 and the top at 495.
    ExpectRect(drawn["button"].Drawn(), 270 - 25, 480 + 50 - 10 - 25, 50, 25);
    EXPECT_FLOAT_EQ(drawn["button"].DrawnScale(), 0.5f);
    // 0.8 around its own centre (120, 405), then the panel's half around (270, 480).
    ExpectRect(drawn["springing"].Drawn(), 270 + (120 - 270) * 0.5f - 20,
               480 + (405 - 480) * 0.5f - 10, 40, 20);
    // Scales multiply down the parents, 0.8 * 0.5, without the screen's own half: 200 reference
    // pixels are 100 at rest and 40 drawn.
    EXPECT_FLOAT_EQ(drawn["springing"].DrawnScale(), 0.4f);
}

TEST(UiLayout, ScrollListStacksActiveChildrenAndScrolls) {
    testing_support::TestWorld world;
    UiRect* list = nullptr;
    std::vector<UiRect*> rows;
    world.Load("ui", [&](Scene& s) {
        list = &Element(s, "list");
        list->anchor = {0, 0};
        list->pivot = {0, 0};
        list->size = {1080, 600};
        auto& scroll = list->Object().AddBehaviour<platform::ScrollList>();
        scroll.spacing = 20;
        for (int i = 0; i < 4; ++i) {
            rows.push_back(&Element(s, "row", &list->Object()));
            rows.back()->size = {1000, 200};
        }
    });
    // An inactive row gives up its slot, so rows[2] is expected one step of (200 + 20) / 2 = 110
    // pixels below rows[0].
    rows[1]->Object().SetActive(false);
    // The row is centred across the list, (1080 - 1000) / 2 = 40 reference pixels, and one spacing
    // comes before the first row.
    ExpectRect(rows[0]->ScreenRect(540, 960), 20, 10, 500, 100);
    ExpectRect(rows[2]->ScreenRect(540, 960), 20, 10 + 110, 500, 100);
    ExpectRect(rows[3]->ScreenRect(540, 960), 20, 10 + 220, 500, 100);
    auto* scroll = list->Object().GetBehaviour<platform::ScrollList>();
    // Three active rows make 20 + 3 * 220 = 680 of content in a 600 high list, which leaves 80 to
    // scroll.
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 20 + 3 * 220 - 600);
    scroll->scroll = 50;
    // Scroll counts in reference pixels, so 50 lifts the row by 25 on screen, past the list's top
    // edge.
    EXPECT_FLOAT_EQ(rows[0]->ScreenRect(540, 960).y, 10 - 25);
}

TEST(UiLayout, DrawsParentsFirstAndHigherLayersOnTop) {
    testing_support::TestWorld world;
    world.Load("ui", [&](Scene& s) {
        UiRect& a = Element(s, "a");
        a.layer = 5;
        // No layer is set here, yet the child must still come after its parent on layer 5 and not
        // beside "b".
        Element(s, "a-child", &a.Object());
        Element(s, "b");
        UiRect& hidden = Element(s, "hidden");
        hidden.Object().SetActive(false);
        Element(s, "hidden-child", &hidden.Object());
        // Here only the rect is disabled while its object stays active, a second way to be left
        // out of the drawing.
        Element(s, "c").SetEnabled(false);
    });
    std::vector<std::string> order;
    for (const auto& e : platform::UiLayout::Collect(world.Scene(), 540, 960))
        order.push_back(e.rect->Object().Name());
    // Comparing whole lists checks the order and also that the hidden pair and "c" are absent.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a-child"}));
}

}  // namespace
