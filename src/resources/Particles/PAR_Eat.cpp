// "Particles/PAR_Eat": where a jumped peg is taken off the board, a short
// burst of wood chips that tumble and fall, with a few quick sparks over
// them. It removes itself once it has played (about 0.7 s).

#include "platform/Resources.h"
#include "resources/Particles/ChipsAndSparks.h"

TJ_TEMPLATE("Particles/PAR_Eat", root) {
    particles::stChipsAndSparks look;
    look.chipBursts = {{0.0f, 16}, {0.04f, 6}};
    look.sparkBursts = {{0.0f, 8}};
    particles::mBuildChipsAndSparks(root, look);
}
