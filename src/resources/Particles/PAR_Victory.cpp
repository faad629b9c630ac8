// "Particles/PAR_Victory": the celebration thrown from the last peg when the
// board is won: the taken peg's chips and sparks, more of them, faster and
// higher, in three waves over half a second. It removes itself once it has
// played (about 1.5 s).

#include "platform/Resources.h"
#include "resources/Particles/ChipsAndSparks.h"

TJ_TEMPLATE("Particles/PAR_Victory", root) {
    particles::stChipsAndSparks look;
    look.duration = 0.5f;
    look.chipBursts = {{0.0f, 34}, {0.22f, 26}, {0.44f, 20}};
    look.sparkBursts = {{0.0f, 24}, {0.22f, 18}, {0.44f, 14}};
    look.chipSpeed = {3.5f, 7.5f};
    look.sparkSpeed = {4.0f, 8.5f};
    look.chipLifetime = 1.0f;
    look.sparkLifetime = 0.6f;
    look.chipSpread = 150.0f;  // a fountain: up and out
    look.chipSize = {0.32f, 0.56f};
    look.sparkSize = {0.45f, 0.8f};
    particles::mBuildChipsAndSparks(root, look);
}
