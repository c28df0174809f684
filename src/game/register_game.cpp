// The game folder's registration: every class of the folder.
#include "game/register_game.h"

#include "game/dialogs/register_dialogs.h"
#include "game/diary/register_achievements.h"
#include "game/diary/register_diary.h"
#include "game/hidden_objects/register_hidden_objects.h"
#include "game/hud/register_highlights.h"
#include "game/hud/register_hints.h"
#include "game/hud/register_hud.h"
#include "game/hud/register_switchers.h"
#include "game/hud/register_zooms.h"
#include "game/items/register_controllers.h"
#include "game/items/register_inventory.h"
#include "game/items/register_inventory_bar.h"
#include "game/items/register_inventory_show.h"
#include "game/items/register_item_flights.h"
#include "game/items/register_item_ho.h"
#include "game/items/register_item_logic.h"
#include "game/items/register_item_v2.h"
#include "game/items/register_items.h"
#include "game/scene/register_game_map.h"
#include "game/scene/register_scene.h"
#include "game/scene/register_scene_chats.h"
#include "game/scene/register_scene_comments.h"
#include "game/scene/register_scene_graph.h"

namespace Tovik {

// Keeps the game folder's registration as one static table, so that adding a room means adding one
// row. GameRoomRegistrations hands out a view of that table, and RegisterGameClasses walks it from
// first row to last, calling the function stored in each row. The order of the rows is therefore
// the order of the calls. The names play no part in that walk; they only label the rows for a
// caller that reads the table.
std::span<const SGameRoomRegistration> GameRoomRegistrations()
{
    // The array is static because the returned span does not own its elements; with a local array
    // the caller would be left holding a view of dead storage.
    static const SGameRoomRegistration rooms[] = {
        {"Scene", &RegisterSceneClasses},
        {"Item", &RegisterItemClasses},
        {"SceneGraph", &RegisterSceneGraphClasses},
        {"SceneComment", &RegisterSceneCommentClasses},
        {"SceneChat", &RegisterSceneChatClasses},
        {"Hud", &RegisterHudClasses},
        {"Zoom", &RegisterZoomClasses},
        {"Highlight", &RegisterHighlightClasses},
        {"Controller", &RegisterControllerClasses},
        {"ItemFlight", &RegisterItemFlightClasses},
        {"InventoryBar", &RegisterInventoryBarClasses},
        {"Inventory", &RegisterInventoryClasses},
        {"InventoryShow", &RegisterInventoryShowClasses},
        {"ItemLogic", &RegisterItemLogicClasses},
        {"GameMap", &RegisterGameMapClasses},
        {"Switcher", &RegisterSwitcherClasses},
        {"ItemV2", &RegisterItemV2Classes},
        {"ItemHo", &RegisterItemHoClasses},
        {"Hint", &RegisterHintClasses},
        {"HiddenObject", &RegisterHiddenObjectClasses},
        {"Dialog", &RegisterDialogClasses},
        {"Achievement", &RegisterAchievementClasses},
        {"Diary", &RegisterDiaryClasses},
    };
    return rooms;
}

void RegisterGameClasses()
{
    // Each row is called without a null test, so a new row must carry a real function pointer.
    for (const SGameRoomRegistration& room : GameRoomRegistrations())
        room.registerClasses();
}

} // namespace Tovik
