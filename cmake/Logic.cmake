# The rules of the game: plain C++, no toolkit, no display. Every edition of the game (the
# desktop program, the browser page) builds this same list.
set(VQ_LOGIC_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../src/Game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Appearance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/ClockRandom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/GameClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Scheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/ScreenTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/Trace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/shell/WallClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/round/EnemyRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/round/GameScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/title/Passwords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/title/TitleScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/history/HistoryTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/history/InfoPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/media/CommandPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/media/MediaPath.cpp
)
