// The application's scene clearing, as the screens reach it through their host record
// (ui/Menus/MenuHost.h): a screen that leaves a world behind (the world loader's error screen)
// clears it through here.
#pragma once

// Forgets the keyboard entity, empties "Viewport" and "World" and resets the classes. False (and
// logged) when no application installed its clearing.
bool MenuClearScene();
