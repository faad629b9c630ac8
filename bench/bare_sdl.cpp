// The floor for the window benchmark: a bare SDL program that draws the same
// 300 textured, vertex-coloured quads with the same renderer (offscreen,
// software) as the game's window backend, and nothing else.
//
//   SDL_VIDEODRIVER=offscreen build-release/bench/bare_sdl [frames]

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "measure.h"

int main(int argc, char** argv) {
    const double start = bench::wallSeconds();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    // As the game does for the software renderer: no accelerated renderer
    // behind the window surface (offscreen, that would load a GL stack).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    // The same look as the game's bench sprites: a 64 x 64 soft disc.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            const float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
            unsigned char* p = &pixels[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0f);
        }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> vertices(300 * 4);
    std::vector<int> indices;
    for (int i = 0; i < 300; ++i)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(i * 4 + k);

    double firstFrame = 0.0;
    double cpuAfterFirst = 0.0;
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 46, 28, 15, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 300; ++i) {
            const float cx = 20.0f + static_cast<float>((i * 37 + f) % 500);
            const float cy = 20.0f + static_cast<float>((i * 53) % 680);
            const SDL_Color c{static_cast<Uint8>(100 + i % 155), 180, static_cast<Uint8>(255 - i % 155), 255};
            const float s = 24.0f;
            SDL_Vertex* v = &vertices[static_cast<size_t>(i * 4)];
            v[0] = {{cx - s, cy + s}, c, {0, 1}};
            v[1] = {{cx + s, cy + s}, c, {1, 1}};
            v[2] = {{cx + s, cy - s}, c, {1, 0}};
            v[3] = {{cx - s, cy - s}, c, {0, 0}};
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
        if (f == 0) {
            firstFrame = bench::wallSeconds() - start;
            cpuAfterFirst = bench::cpuSeconds();
        }
    }
    const double perFrame = frames > 1 ? (bench::cpuSeconds() - cpuAfterFirst) / (frames - 1) : 0.0;
    std::printf("bare_sdl  startup_ms=%.1f  cpu_per_frame_us=%.1f  resident_MiB=%.1f\n", firstFrame * 1e3,
                perFrame * 1e6, static_cast<double>(bench::residentKiB()) / 1024.0);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
