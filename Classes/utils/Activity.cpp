/*
 * Gives the action types their text and builds the action records. A record carries its type as
 * one of these strings, so an observer tells actions apart by comparing text, not the constant's
 * name. The two can differ: OPEN_MENU is "expand_menu" and DO_TASK_PROJECT is "do_project_task".
 * Code or content that spells a type out by hand must use the text on the right. The strings are
 * built during static initialisation, so initialisers of statics in other source files can't count
 * on them being ready.
 */
#include "utils/Activity.h"

const std::string Activity::MOVE = "move";
const std::string Activity::TALK = "talk";
const std::string Activity::RECEIVE_CALL = "receive_call";
const std::string Activity::GET_PROJECT = "get_project";
const std::string Activity::DO_PROJECT = "do_project";
const std::string Activity::END_TIME_PROJECT = "end_time_project";
const std::string Activity::DO_TASK_PROJECT = "do_project_task";
const std::string Activity::PROGRESS_TASK_PROJECT = "progress_task_project";
const std::string Activity::GET_QUEST = "get_quest";
const std::string Activity::COLLECT_QUEST = "collect_quest";
const std::string Activity::INTERACT = "interact";
const std::string Activity::OPEN_MENU = "expand_menu";
const std::string Activity::CLOSE_MENU = "collapse_menu";
const std::string Activity::COLLECT_MATERIAL = "collect_material";
const std::string Activity::GO_SHOPING = "go_shoping";
const std::string Activity::GO_CREATE_CHAR = "go_create_char";
const std::string Activity::OPEN_DIALOG = "open_dialog";
const std::string Activity::CLOSE_DIALOG = "close_dialog";
const std::string Activity::OPEN_PHONE = "open_phone";
const std::string Activity::CLOSE_PHONE = "close_phone";
const std::string Activity::SHOW_FRIEND = "show_friend_popup";
const std::string Activity::MAKE_FRIENDS = "make_friends";
const std::string Activity::OPEN_POPUP = "open_popup";
const std::string Activity::CLOSE_POPUP = "close_popup";
const std::string Activity::BUY_MATERIAL = "buy_material";
const std::string Activity::BUY_CLOTH = "buy_cloth";
const std::string Activity::COLLECT_HIDDEN_REWARD = "collect_hidden_reward";
const std::string Activity::GET_DAILY_GIFT = "get_daily_gift";
const std::string Activity::INVITE_FRIEND = "invite_friend";
const std::string Activity::INVITE_JOIN_PROJECT = "invite_join_project";
const std::string Activity::RECJECT_QUEST = "reject_quest";
const std::string Activity::BUY_BUNCH_ITEM = "buy_bunch_item";
const std::string Activity::CALL_NOW = "call_now";

// The constructor is private, so records are made here and start out in the autorelease pool. The
// payload pointer is stored as given: whoever passes it must keep that object alive while a reader
// may still call getPayload().
Activity* Activity::create(const std::string& type, const std::string& value, engine::Ref* payload) {
    auto* a = new Activity(type, value, payload);
    a->autorelease();
    return a;
}
