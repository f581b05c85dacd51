// The values every room, player, director and menu share, under the names the game uses.
#pragma once

#include <functional>
#include <string_view>

namespace pel {

struct Globals {
  int score = 0;  // the run's score
  double vspeed = 15;
  double colore = 0;
  double livellos = 0;
  double livello = 0;
  double roomname = 1;
  double HD = 1;
  double sound = 1;
  double interstitial_loaded = 0;
  // Particle channels: a system and a type each (ids of the particle world; -1 when none).
  double sNameRtop = -1, pRtop = -1;
  double sNameRbottom = -1, pRbottom = -1;
  double sNameLtop = -1, pLtop = -1;
  double sNameLbottom = -1, pLbottom = -1;
  double sNameLblast = -1, pLblast = -1;
  double sNameRblast = -1, pRblast = -1;
  double ps = -1, pt_snow = -1;
  double display_w = 0, display_h = 0, width = 0, height = 0;
  // The lenses' shared width. Kept apart from `width`, the fitted view's, which a lens would
  // otherwise overwrite; it changes with every bullet, so the trace leaves it out.
  double lens_width = 32;

  // Every global but the score, by name, for the trace.
  void for_each(const std::function<void(std::string_view, double)>& f) const {
    f("vspeed", vspeed);
    f("colore", colore);
    f("livellos", livellos);
    f("livello", livello);
    f("roomname", roomname);
    f("HD", HD);
    f("sound", sound);
    f("interstitial_loaded", interstitial_loaded);
    f("sNameRtop", sNameRtop);
    f("pRtop", pRtop);
    f("sNameRbottom", sNameRbottom);
    f("pRbottom", pRbottom);
    f("sNameLtop", sNameLtop);
    f("pLtop", pLtop);
    f("sNameLbottom", sNameLbottom);
    f("pLbottom", pLbottom);
    f("sNameLblast", sNameLblast);
    f("pLblast", pLblast);
    f("sNameRblast", sNameRblast);
    f("pRblast", pRblast);
    f("ps", ps);
    f("pt_snow", pt_snow);
    f("display_w", display_w);
    f("display_h", display_h);
    f("width", width);
    f("height", height);
  }
};

}  // namespace pel
