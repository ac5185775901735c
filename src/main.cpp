/*
 * Calls `run` on the main thread, which the event loop requires.
 */
#include "src/lib.hpp"

int main() {
    kelto::app::run();
}
