#pragma once
// The game's application object, made by every host at native init.
namespace eng { class Application; }
eng::Application* makeGameApp();
