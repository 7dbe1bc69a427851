# Programs for ./bench: a minimal Qt window to compare start-up and memory with, the game with
# a naive 1 ms repaint timer to compare CPU use with, and a whole round in virtual time as a
# Google Benchmark. They land beside the game, so that they find its Pictures/ and Sounds/.
if(VQ_BUILD_BENCH)
    find_package(benchmark REQUIRED)

    # A titled Qt Widgets window, shown, and nothing else.
    add_executable(vq_minimal_window tools/bench/MinimalWindow.cpp)
    target_link_libraries(vq_minimal_window PRIVATE Qt6::Widgets)

    # The game, plus a repaint of every visible screen every 1 ms.
    add_executable(vq_naive tools/bench/NaiveGame.cpp)
    target_link_libraries(vq_naive PRIVATE vq_app)

    # One full round in virtual time, with the test fakes and a seeded random source.
    add_executable(vq_round_benchmark tools/bench/RoundBenchmark.cpp)
    target_include_directories(vq_round_benchmark PRIVATE tests/fakes)
    target_link_libraries(vq_round_benchmark PRIVATE vq_logic benchmark::benchmark_main)
endif()
