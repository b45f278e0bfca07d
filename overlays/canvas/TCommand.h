#pragma once
// TCommand: the numbered commands the tutorial canvas runs; the values are the ones callers send.

enum class TCommand {
    CLEAR_CANVAS = 0,       // no arguments: stop the hand move, hide the hand and the top bar
    SHOW_HAND = 101,        // world position, optional scale: show the hand there; a hand move keeps running
    SHOW_HAND_MOVE = 102,   // list of PosKey: restart the hand move at speed 1 over the list
    SHOW_TOP_BAR = 103,     // text: show the top bar with it, sliding in again from the start
    HAND_MOVE_SPEED = 151,  // float: factor on the hand move's clock
    HIDE_HAND = 201,        // no arguments: stop the hand move and hide the hand
};
