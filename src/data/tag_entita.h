// The entity tag: a two-value extended-data list (1001 application name, 1000
// tag) that names the project and the part of the roundabout an entity belongs
// to: "R" for the ring, "Ramo" N for arm N, "Ramo" N "AsseRamo" for its axis
// group. The state holds the current tag; drawing routines attach it unchanged.
#pragma once

#include "platform/cad/entity.h"

#include <string>

namespace anulo {

// "AnuloCAD - " followed by the project name.
std::string ApplicazioneProgetto(const std::string& nomeProgetto);

// Page 1 confirmed: the project's application name and the ring tag "R".
void ImpostaTagProgetto(const std::string& nomeProgetto);
// Before arm n is drawn: "Ramo" n.
void ImpostaTagRamo(int ramo);
// An axis defined from two picks: "AsseRamo" appended to the tag that stands.
void AggiungiTagAsse();
// An axis rebuilt from stored points: "Ramo" n "AsseRamo".
void ImpostaTagAsseRamo(int ramo);

// Attaches the current tag to a new entity; host errors go to the caller.
void AttaccaTag(cad::Entity& entita);

} // namespace anulo
