// The player-action record posted under "activity": a type, a value and an
// optional borrowed payload. Only the rule engine observes it.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class Activity : public engine::Ref {
public:
    // Copies both strings; the payload is borrowed, not retained. The record
    // is autoreleased: it lives until the end of the frame unless retained.
    static Activity* create(const std::string& type, const std::string& value, engine::Ref* payload = nullptr);

    const std::string& getType() const { return type; }
    const std::string& getValue() const { return value; }
    engine::Ref* getPayload() const { return payload; }

    const std::string type;
    const std::string value;
    engine::Ref* const payload;

    static const std::string MOVE;
    static const std::string TALK;
    static const std::string RECEIVE_CALL;
    static const std::string GET_PROJECT;
    static const std::string DO_PROJECT;
    static const std::string END_TIME_PROJECT;
    static const std::string DO_TASK_PROJECT;
    static const std::string PROGRESS_TASK_PROJECT;
    static const std::string GET_QUEST;
    static const std::string COLLECT_QUEST;
    static const std::string INTERACT;
    static const std::string OPEN_MENU;
    static const std::string CLOSE_MENU;
    static const std::string COLLECT_MATERIAL;
    static const std::string GO_SHOPING;
    static const std::string GO_CREATE_CHAR;
    static const std::string OPEN_DIALOG;
    static const std::string CLOSE_DIALOG;
    static const std::string OPEN_PHONE;
    static const std::string CLOSE_PHONE;
    static const std::string SHOW_FRIEND;
    static const std::string MAKE_FRIENDS;
    static const std::string OPEN_POPUP;
    static const std::string CLOSE_POPUP;
    static const std::string BUY_MATERIAL;
    static const std::string BUY_CLOTH;
    static const std::string COLLECT_HIDDEN_REWARD;
    static const std::string GET_DAILY_GIFT;
    static const std::string INVITE_FRIEND;
    static const std::string INVITE_JOIN_PROJECT;
    static const std::string RECJECT_QUEST;  // the game's own spelling
    static const std::string BUY_BUNCH_ITEM;
    static const std::string CALL_NOW;

private:
    Activity(const std::string& t, const std::string& v, engine::Ref* p) : type(t), value(v), payload(p) {}
};
