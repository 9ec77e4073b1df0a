// The tournament's icon, timer and panel.
#include "scenes/TournamentPanel.h"

#include "game/tournament/TournamentElement.h"
#include "game/tournament/TournamentManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "scenes/FrontUi.h"

namespace scenes {

using platform::SceneObject;
using namespace scenes::ui;

// Creates the tournament manager, its icon with the count-down, and the panel, then hands the
// manager and the panel's element the controls they work on. The icon's tap calls Show and opens
// the panel; joining leaves the panel open, while finishing and closing both collect and then hide
// it. Listeners hold handles to the manager and the panel and test them on every tap. The caller
// places only the icon, and the count-down's position follows from that.
game::TournamentManager& BuildTournament(platform::Scene& scene, platform::Vec2 anchor,
                                         platform::Vec2 pivot, platform::Vec2 position) {
    SceneObject& managerObject = scene.CreateObject("TournamentManager");
    auto& manager = managerObject.AddBehaviour<game::TournamentManager>();
    const platform::ObjectRef<game::TournamentManager> tm(manager);

    constexpr float ICON_SIZE = 120;
    platform::Button& icon = IconButton(scene, tournament::ICON, nullptr, anchor, pivot, position,
                                        ICON_SIZE, "trophy", platform::Color{1, 1, 1, 0.92f}, GOLD);
    manager.iconTournament = icon.Object();
    // The count-down sits just under the icon, flush with the icon's edge on the screen's side
    // so it never runs off the screen, and says what it counts: the time left, unlike the
    // game's own timer. The caption is the pill's child, so it shows and hides with it.
    const float below = (1 - pivot.y) * ICON_SIZE + 14;
    // Shifts from the icon's pivot to its edge on the anchored side. With anchor and pivot both at
    // 1 it is 0; a centred pivot at the same anchor gives 0.5 * 120 = 60.
    const float edge = (anchor.x - pivot.x) * ICON_SIZE;
    // The anchor's x serves as the pill's own pivot too, so the pill, 240 wide against the icon's
    // 120, extends away from that side of the screen.
    SceneObject& timer = Element(scene, tournament::TIMER, nullptr, anchor, {anchor.x, 0},
                                 {position.x + edge, position.y + below}, {240, 120});
    AddImage(timer, "rounded", BACKDROP).cornerRadius = 30;
    manager.timerText = AddText(timer, "00:00:00", 40, platform::Color::White(),
                                platform::Text::Align::Center, true);
    SceneObject& caption =
        Element(scene, "TournamentTimerCaption", &timer, {0.5f, 0}, {0.5f, 0}, {0, 8}, {220, 30});
    AddText(caption, "TIME LEFT", 26, platform::Color{1, 1, 1, 0.85f},
            platform::Text::Align::Center, true);

    SceneObject& panel = Card(scene, tournament::PANEL, {900, 980});
    auto& element = panel.AddBehaviour<game::TournamentElement>();
    // The manager knows the panel only through this element, and the start screen takes the same
    // way to find the panel for its back key.
    manager.tournamentElement = element;
    SceneObject& trophy =
        Element(scene, "TournamentTrophy", &panel, {0.5f, 0}, {0.5f, 0}, {0, 60}, {170, 170});
    AddImage(trophy, "trophy", GOLD);
    SceneObject& title =
        Element(scene, "TournamentTitle", &panel, {0.5f, 0}, {0.5f, 0}, {0, 250}, {800, 80});
    AddText(title, "WEEKLY TOURNAMENT", 64, INK);
    SceneObject& description =
        Element(scene, tournament::DESCRIPTION, &panel, {0.5f, 0}, {0.5f, 0}, {0, 360}, {780, 330});
    element.description = AddText(description, "", 48, MUTED);

    platform::ObjectRef<SceneObject> panelRef(panel);
    element.startButton = TextButton(scene, tournament::START_BUTTON, &panel, {0.5f, 1}, {0, -130},
                                     {600, 140}, "JOIN", ACCENT, platform::Color::White());
    element.startButton->AddListener([tm] {
        if (tm) tm->StartTournament();
    });
    // Has the same place and size as the join button, so the two would cover each other if both
    // were shown.
    element.finishButton =
        TextButton(scene, tournament::FINISH_BUTTON, &panel, {0.5f, 1}, {0, -130}, {600, 140},
                   "COLLECT", GREEN, platform::Color::White());
    element.closeButton = IconButton(scene, tournament::CLOSE_BUTTON, &panel, {1, 0}, {1, 0},
                                     {-30, 30}, 100, "close", SECONDARY, INK);
    // Must run after both fields are set, because the pointers are read from them and used
    // unchecked. The close button collects as well, so leaving the panel that way does not pass
    // over a waiting reward.
    for (platform::Button* b : {element.finishButton.Get(), element.closeButton.Get()}) {
        b->AddListener([tm, panelRef] {
            if (tm) tm->CollectReward();
            if (SceneObject* p = panelRef.Get()) p->SetActive(false);
        });
    }
    // Show comes first, so the panel is filled before it becomes visible.
    icon.AddListener([tm, panelRef] {
        if (tm) tm->Show();
        if (SceneObject* p = panelRef.Get()) p->SetActive(true);
    });
    return manager;
}

}  // namespace scenes
