// UI placement on a 540x960 screen (half the reference size): anchors, pivots, parents, the
// object's scale, scroll-list slots and draw order.
#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/render/ui/ScrollList.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRect.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::Scene;
using platform::SceneObject;
using platform::UiRect;

// Builds small UI trees in a test world and compares the computed places with numbers worked out
// by hand. Elements are set up in reference pixels, while ScreenRect answers in screen pixels, of
// which there are half as many here. The anchor picks a point of the parent, the position shifts
// away from it, and the pivot says which point of the element lands there.
UiRect& Element(Scene& s, const char* name, SceneObject* parent = nullptr) {
    return s.CreateObject(name, parent).AddBehaviour<UiRect>();
}

void ExpectRect(UiRect::Rect r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

TEST(UiLayout, AnchorsPivotsAndParentsPlaceInReferencePixels) {
    testing_support::TestWorld world;
    UiRect *topRight = nullptr, *child = nullptr, *scaled = nullptr, *inScaled = nullptr;
    world.Load("ui", [&](Scene& s) {
        topRight = &Element(s, "coins");
        topRight->anchor = {1, 0};
        topRight->pivot = {1, 0};
        topRight->position = {-40, 40};
        topRight->size = {200, 100};
        child = &Element(s, "icon", &topRight->Object());
        child->anchor = {0, 0.5f};
        child->pivot = {0, 0.5f};
        child->size = {80, 80};
        scaled = &Element(s, "panel");
        scaled->size = {800, 400};
        scaled->Object().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        inScaled = &Element(s, "button", &scaled->Object());
        inScaled->anchor = {0.5f, 1};
        inScaled->pivot = {0.5f, 1};
        inScaled->position = {0, -40};
        inScaled->size = {200, 100};
    });
    // The anchor is the screen's top right corner (540, 0). The offset (-40, 40) halves to (-20,
    // 20), and the pivot puts the right edge there, so x runs from 420 to 520.
    ExpectRect(topRight->ScreenRect(540, 960), 540 - 20 - 100, 20, 100, 50);
    // The middle of the parent's left edge is (420, 45). The icon is 40 high and centred on that,
    // so it starts at y = 25.
    ExpectRect(child->ScreenRect(540, 960), 420, 20 + 25 - 20, 40, 40);
    // The panel pops at half size around its centre, and its button shrinks and moves with it.
    ExpectRect(scaled->ScreenRect(540, 960), 270 - 100, 480 - 50, 200, 100);
    // Screen factor and panel scale multiply to a quarter: 200x100 becomes 50x25 and the offset of
    // -40 becomes -10. From the panel's lower edge at 530 the button ends at 520 and starts at
    // 495.
    ExpectRect(inScaled->ScreenRect(540, 960), 270 - 25, 480 + 50 - 10 - 25, 50, 25);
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
    rows[1]->Object().SetActive(false);
    // A row of 1000 in a list of 1080 leaves 40 on each side, or 20 on screen. The spacing of 20
    // also comes before the first row, hence y = 10.
    ExpectRect(rows[0]->ScreenRect(540, 960), 20, 10, 500, 100);
    // The inactive row leaves no gap: this one moves up to the second slot, 200 + 20 reference
    // pixels further down, which is 110 on screen.
    ExpectRect(rows[2]->ScreenRect(540, 960), 20, 10 + 110, 500, 100);
    ExpectRect(rows[3]->ScreenRect(540, 960), 20, 10 + 220, 500, 100);
    auto* scroll = list->Object().GetBehaviour<platform::ScrollList>();
    // Three active rows with their spacing, plus the spacing on top, make 680. The list shows 600,
    // so 80 remain to scroll.
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 20 + 3 * 220 - 600);
    scroll->scroll = 50;
    // The scroll is in reference pixels, so 50 moves the row up by 25 on screen.
    EXPECT_FLOAT_EQ(rows[0]->ScreenRect(540, 960).y, 10 - 25);
}

TEST(UiLayout, DrawsParentsFirstAndHigherLayersOnTop) {
    testing_support::TestWorld world;
    world.Load("ui", [&](Scene& s) {
        UiRect& a = Element(s, "a");
        a.layer = 5;
        // The child sets no layer of its own, yet it is drawn after "b", so it rises together with
        // its parent.
        Element(s, "a-child", &a.Object());
        Element(s, "b");
        UiRect& hidden = Element(s, "hidden");
        hidden.Object().SetActive(false);
        Element(s, "hidden-child", &hidden.Object());
        // Only the UiRect is switched off here while its object stays active, and that alone keeps
        // it out of the list.
        Element(s, "c").SetEnabled(false);
    });
    std::vector<std::string> order;
    for (const auto& e : platform::UiLayout::Collect(world.Scene(), 540, 960))
        order.push_back(e.rect->Object().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a-child"}));
}

}  // namespace
