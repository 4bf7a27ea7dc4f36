#pragma once
// The main() of a test program whose windows stand on a screen of the given
// size at a scale of 2, offscreen: the scale must be set before the
// application exists, so such a program has a main of its own.

namespace wizard::testing {

int runOnScaledScreen(int argc, char** argv, int width, int height);

} // namespace wizard::testing
