// brimstack-sdl-floor: the least an SDL program does to show a window like the editor's: SDL
// started, an 800 x 600 window made and filled with one colour through its surface, shown; then
// it waits for the window to be closed or F10. Its start-up is the floor the editor's is held to.
#include <SDL.h>

#include <cstdint>

int main(int, char**) {
  // The window's own surface without a GPU renderer behind it, as the editor has it: otherwise
  // SDL loads an OpenGL stack (a software one under Xvfb) and the floor is no floor.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("brimstack-sdl-floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 1;
  // The colour the benchmark waits for: red 32, green 64, blue 96.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 32, 64, 96));
  SDL_UpdateWindowSurface(window);
  // Shown again every 10 ms: a window whose first update raced its mapping (Wine without a
  // window manager) is then whole within 10 ms of appearing, as the editor's is by its presents.
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 10) == 0) {
      SDL_UpdateWindowSurface(window);
      continue;
    }
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F10) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
