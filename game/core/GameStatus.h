#pragma once
// The play status. Balls, spawners, weapons and bosses act only while it is PLAYING (0).

namespace qv {

enum Game_Status : int {
    PLAYING = 0,
    PAUSE = 1,  // exists, never entered
    START = 2,
    GAMEOVER = 3,
    WAIT = 4,
};

}  // namespace qv
