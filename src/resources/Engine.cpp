// The template "Engine": the puzzle's engine, the wooden board and its grid,
// and the fifteen holes laid out as the triangle of the hole table.
//
// The layout is drawn for a screen aspect of 0.57 x 1.333333 (about 0.76);
// the engine narrows or widens it at its start to fit the real screen. Holes
// are spaced so that the narrowest phones (20:9, whose layout is about 0.59
// of this one) still keep the looks and touch areas of neighbours apart.
//
// Drawing order (all on the default sorting layer): board, grid, the empty
// hole under every look, the glow of a movable peg (behind its peg), the
// looks, the glow of a reachable hole (just in front of the looks), the
// assists' hint ring and win mark (never shown during a jump), and the
// flying peg in front of the looks (the engine moves it to z = -0.1 during
// a jump).
//
// Until the generated art exists every sprite falls back to a flat colour,
// chosen so that the board stays readable.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/clEngine.h"
#include "core/clSelector.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "resources/ArtManifest.h"

namespace {

// Board geometry, world units. A column step is half the distance of two
// holes side by side; a line step makes the triangle equilateral.
constexpr float cCOLUMN_STEP = 0.75f;
constexpr float cLINE_STEP = 1.299f;  // cCOLUMN_STEP * sqrt(3): equilateral
constexpr float cTOP_LINE_Y = 2.5f;
constexpr float cLOOK_SIZE = 0.86f;
// Touch area: a little wider than the look, up to the narrowest phone's
// spacing of neighbours in a line, and taller, still short of the next line.
constexpr glm::vec2 cCOLLIDER_SIZE{0.88f, 1.2f};

constexpr float cTARGET_GLOW_DEPTH = -0.05f;
constexpr float cINVALID_LOOK_DEPTH = -0.01f;
constexpr float cHINT_FLASH_DEPTH = -0.06f;
constexpr float cWIN_MARK_DEPTH = -0.07f;

constexpr int cORDER_BOARD = -20;
constexpr int cORDER_GRID = -10;
constexpr int cORDER_UNDERLAY = -2;
constexpr int cORDER_SOURCE_GLOW = -1;
constexpr int cORDER_LOOK = 0;

// Soft pulse of a highlight: scale and alpha swing around their base in game
// time, so a highlight is seen by its motion, not only by its colour.
class clHighlightPulse : public tj::Script {
public:
    float pPeriod = 1.0f;     // seconds per pulse
    float pScaleSwing = 0.1f; // share of the base scale
    float pAlphaSwing = 0.2f; // share of the base alpha
    glm::vec3 pBaseScale{1.0f};
    float pBaseAlpha = 1.0f;
    tj::SpriteRenderer* pSprite = nullptr;
    float pTime = 0.0f;

    void onUpdate() override {
        pTime += world().time().deltaTime;
        if (pTime >= pPeriod) pTime -= pPeriod;
        const float w = std::sin(pTime / pPeriod * 6.2831853f);
        transform().localScale = pBaseScale * (1.0f + pScaleSwing * w);
        if (pSprite) pSprite->color.a = glm::clamp(pBaseAlpha * (1.0f + pAlphaSwing * w), 0.0f, 1.0f);
    }
};

struct stLookArt {
    const char* pName;        // the look's object name
    glm::vec4 pFallback[2];   // flat colour per set when the texture is missing
};

// In the order of the look indices (empty: idle, valid, invalid; full: idle,
// valid, invalid). Set 0 is glossy marbles, set 1 turned wooden pegs.
const std::array<stLookArt, 6> cLOOKS = {{
    {"empty_idle", {{0.22f, 0.14f, 0.08f, 1.0f}, {0.22f, 0.14f, 0.08f, 1.0f}}},
    {"empty_valid", {{0.30f, 0.62f, 0.38f, 1.0f}, {0.30f, 0.62f, 0.38f, 1.0f}}},
    {"empty_invalid", {{0.50f, 0.16f, 0.12f, 1.0f}, {0.50f, 0.16f, 0.12f, 1.0f}}},
    {"full_idle", {{0.22f, 0.42f, 0.85f, 1.0f}, {0.86f, 0.66f, 0.36f, 1.0f}}},
    {"full_valid", {{0.55f, 0.78f, 1.00f, 1.0f}, {1.00f, 0.88f, 0.52f, 1.0f}}},
    {"full_invalid", {{0.45f, 0.16f, 0.30f, 1.0f}, {0.58f, 0.28f, 0.14f, 1.0f}}},
}};

// Textures of one build, each loaded once.
struct stArt {
    tj::TextureRef pBoard;
    tj::TextureRef pGrid;
    tj::TextureRef pHighlight;
    tj::TextureRef pHighlightTarget;
    tj::TextureRef pWinMark;
    std::array<std::array<tj::TextureRef, 6>, 2> pLooks;

    stArt() {
        tj::Resources& r = tj::world().resources();
        auto load = [&r](std::string_view aName) { return r.loadTexture("Textures/" + std::string(aName)); };
        pBoard = load(textures::kBoard);
        pGrid = load(textures::kGrid);
        pHighlight = load(textures::kHighlight);
        pHighlightTarget = load(textures::kHighlightTarget);
        pWinMark = load(textures::kScreenStar);
        for (size_t set = 0; set < 2; ++set)
            for (size_t look = 0; look < cLOOKS.size(); ++look) pLooks[set][look] = load(textures::kLooks[set][look]);
    }
};

tj::SpriteRenderer& addSprite(tj::SceneObject& o, const tj::TextureRef& texture, glm::vec2 size,
                              const glm::vec4& fallback, int order) {
    auto& sprite = o.addComponent<tj::SpriteRenderer>();
    sprite.texture = texture;
    sprite.size = size;
    sprite.color = texture ? glm::vec4(1.0f) : fallback;
    sprite.sortingOrder = order;
    return sprite;
}

tj::SceneObject& addHighlight(tj::SceneObject& hole, const char* name, const tj::TextureRef& texture, float size,
                              const glm::vec4& tint, int order, float depth, float period, float scaleSwing,
                              float alphaSwing) {
    tj::SceneObject& o = tj::world().createObject(name, &hole);
    o.transform().localPosition = glm::vec3(0.0f, 0.0f, depth);
    // The flat stand-in is a square, so it is kept fainter.
    const glm::vec4 color = texture ? tint : glm::vec4(glm::vec3(tint), tint.a * 0.6f);
    auto& sprite = addSprite(o, texture, glm::vec2(size), color, order);
    sprite.color = color;  // the white glow takes the tint
    auto& pulse = o.addComponent<clHighlightPulse>();
    pulse.pPeriod = period;
    pulse.pScaleSwing = scaleSwing;
    pulse.pAlphaSwing = alphaSwing;
    pulse.pBaseAlpha = color.a;
    pulse.pSprite = &sprite;
    o.setActive(false);
    return o;
}

void buildHole(clEngine& engine, tj::SceneObject& root, int id, const stArt& art) {
    const clEngine::stCell cell = clEngine::cSEL_MATRIX[static_cast<size_t>(id)];
    tj::SceneObject& hole = tj::world().createObject("Hole" + std::to_string(id), &root);
    const float x = (static_cast<float>(cell.pCol) - 4.0f) * cCOLUMN_STEP;
    const float y = cTOP_LINE_Y - static_cast<float>(cell.pLin) * cLINE_STEP;
    hole.transform().localPosition = glm::vec3(x, y, 0.0f);
    auto& collider = hole.addComponent<tj::BoxCollider2D>();
    collider.size = cCOLLIDER_SIZE;
    auto& selector = hole.addComponent<clSelector>();

    selector.pPieceSet.resize(2);
    selector.pSelectedAnimMovePiece.resize(2);
    for (size_t set = 0; set < 2; ++set) {
        // Set/Hole: the empty hole, left in place when the peg flies off;
        // Set/Piece: the six looks, the peg that flies in a jump.
        tj::SceneObject& parent = tj::world().createObject("Set" + std::to_string(set), &hole);
        parent.setActive(false);
        tj::SceneObject& under = tj::world().createObject("Hole", &parent);
        addSprite(under, art.pLooks[set][0], glm::vec2(cLOOK_SIZE), cLOOKS[0].pFallback[set], cORDER_UNDERLAY);
        tj::SceneObject& piece = tj::world().createObject("Piece", &parent);
        selector.pPieceSet[set].pParent = &parent;
        selector.pSelectedAnimMovePiece[set] = &piece.transform();
        for (size_t look = 0; look < cLOOKS.size(); ++look) {
            tj::SceneObject& o = tj::world().createObject(cLOOKS[look].pName, &piece);
            // A refused look lies over the idle one, which may stay on.
            if (look == 2 || look == 5) o.transform().localPosition.z = cINVALID_LOOK_DEPTH;
            addSprite(o, art.pLooks[set][look], glm::vec2(cLOOK_SIZE), cLOOKS[look].pFallback[set], cORDER_LOOK);
            o.setActive(false);
            selector.pPieceSet[set].pSelector.push_back(&o);
        }
    }
    // [0]: a warm, slow glow behind a peg that can move; [1]: a bright ring
    // of light over a hole the selected peg can reach, pulsing quicker. The
    // ring is seen by its brightness and its breathing, so it dims only a
    // little at the low of its pulse.
    selector.pParticles.push_back(&addHighlight(hole, "Particle0", art.pHighlight, 1.25f,
                                                glm::vec4(1.0f, 0.86f, 0.5f, 0.55f), cORDER_SOURCE_GLOW, 0.0f, 1.6f,
                                                0.06f, 0.35f));
    selector.pParticles.push_back(&addHighlight(hole, "Particle1", art.pHighlightTarget, 1.4f,
                                                glm::vec4(0.86f, 1.0f, 0.88f, 1.0f), cORDER_LOOK, cTARGET_GLOW_DEPTH,
                                                0.8f, 0.07f, 0.12f));
    // Assists: a small star at the upper right of a peg or hole that keeps
    // a win possible, and a gold ring that blinks over a hinted jump's ends.
    tj::SceneObject& mark = tj::world().createObject("WinMark", &hole);
    mark.transform().localPosition = glm::vec3(0.3f, 0.3f, cWIN_MARK_DEPTH);
    addSprite(mark, art.pWinMark, glm::vec2(0.38f), glm::vec4(1.0f, 0.86f, 0.3f, 1.0f), cORDER_LOOK + 1);
    mark.setActive(false);
    selector.pWinMark = &mark;
    tj::SceneObject& flash = tj::world().createObject("HintFlash", &hole);
    flash.transform().localPosition = glm::vec3(0.0f, 0.0f, cHINT_FLASH_DEPTH);
    addSprite(flash, art.pHighlightTarget, glm::vec2(1.3f), glm::vec4(1.0f, 0.72f, 0.18f, 0.8f), cORDER_LOOK + 1)
        .color = glm::vec4(1.0f, 0.72f, 0.18f, 1.0f);  // the white ring takes the tint
    flash.setActive(false);
    selector.pHintFlash = &flash;
    engine.pSelectors[static_cast<size_t>(id)] = &selector;
}

}  // namespace

TJ_TEMPLATE("Engine", root) {
    // The engine first: its start initialises the holes before theirs.
    auto& engine = root.addComponent<clEngine>();
    const stArt art;

    // Tall enough for the tallest game view (orthographic size 6) and wide
    // enough for a 3:4 screen at that size, so no phone shows its edge.
    tj::SceneObject& board = tj::world().createObject("Board", &root);
    addSprite(board, art.pBoard, glm::vec2(9.0f, 12.0f), glm::vec4(0.62f, 0.42f, 0.24f, 1.0f), cORDER_BOARD);

    // The inlay's lattice has a node at its centre and nodes 1/8 of its
    // width apart, so at this size its nodes sit under the holes (centred on
    // hole 4); the engine narrows it with the holes.
    tj::SceneObject& grid = tj::world().createObject("Grid", &root);
    grid.transform().localPosition = glm::vec3(0.0f, cTOP_LINE_Y - 2.0f * cLINE_STEP, 0.0f);
    const glm::vec2 gridSize = art.pGrid ? glm::vec2(16.0f * cCOLUMN_STEP) : glm::vec2(7.4f, 7.0f);
    addSprite(grid, art.pGrid, gridSize, glm::vec4(0.52f, 0.34f, 0.19f, 1.0f), cORDER_GRID);
    engine.pGrid = &grid;

    for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) buildHole(engine, root, id, art);
}
