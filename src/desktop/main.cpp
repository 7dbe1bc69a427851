/*
 * Entry point: hands the arguments to vq::runGame and returns its exit code.
 */
#include "desktop/App.h"

int main(int argc, char* argv[]) {
    return vq::runGame(argc, argv);
}
