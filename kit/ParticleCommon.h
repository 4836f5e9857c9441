#pragma once
// The indicator layer: thirteen pulsing marks ("playarea_Indication.png") a scene can show on
// the spots still to work on, plus a tool burst and a completion burst. Hidden marks wait at
// (50000 × sx, 1000 × sy). Showing does not stop a pulse that already runs (a second show adds
// a second pulse); hiding does not stop it either (it goes on off screen).
#include <array>

#include "engine/core/types.h"
#include "engine/scene/node.h"

namespace eng { class Sprite; }

class ParticleCommon : public eng::Layer {
 public:
  static constexpr int kIndicators = 13;

  static ParticleCommon* create();
  static eng::Scene* scene();
  bool init() override;

  // Indicator i: show on a screen point, hide back off screen.
  void show(int i, eng::Vec2 p);
  void hide(int i);

  void Indication(eng::Vec2 p) { show(0, p); }
  void Indication1(eng::Vec2 p) { show(1, p); }
  void Indication2(eng::Vec2 p) { show(2, p); }
  void Indication3(eng::Vec2 p) { show(3, p); }
  void Indication4(eng::Vec2 p) { show(4, p); }
  void Indication5(eng::Vec2 p) { show(5, p); }
  void Indication6(eng::Vec2 p) { show(6, p); }
  void Indication7(eng::Vec2 p) { show(7, p); }
  void Indication8(eng::Vec2 p) { show(8, p); }
  void Indication9(eng::Vec2 p) { show(9, p); }
  void Indication10(eng::Vec2 p) { show(10, p); }
  void Indication11(eng::Vec2 p) { show(11, p); }
  void Indication12(eng::Vec2 p) { show(12, p); }
  void IndicationHide() { hide(0); }
  void IndicationHide1() { hide(1); }
  void IndicationHide2() { hide(2); }
  void IndicationHide3() { hide(3); }
  void IndicationHide4() { hide(4); }
  void IndicationHide5() { hide(5); }
  void IndicationHide6() { hide(6); }
  void IndicationHide7() { hide(7); }
  void IndicationHide8() { hide(8); }
  void IndicationHide9() { hide(9); }
  void IndicationHide10() { hide(10); }
  void IndicationHide11() { hide(11); }
  void IndicationHide12() { hide(12); }

  // final: stops every effect, "completion particle.mp3", "MainPhaseCompleteParticle.plist" at
  // the window centre (z 9990); else "particle.mp3", "ToolCompleteParticle.plist" on the point.
  void particleShow(bool final, eng::Vec2 p);
  void LevelPerticle(eng::Vec2 designPoint);
  void selectionPerticle(eng::Vec2 p);
  void menuCloseCallback(eng::Node* sender);

  std::array<eng::Sprite*, kIndicators> indicator{};
};
