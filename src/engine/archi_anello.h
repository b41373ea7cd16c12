// The ring's visible outer edge between the arms: for every gap between two
// consecutive arms, an arc on the outer circle from the first arm's entry kerb
// to the second arm's exit kerb, and a shoulder arc outside it.
#pragma once

namespace anulo {

// Gaps 1-2, 2-3, ..., NumRami-1 to NumRami and last NumRami to 1, from the kerb
// angles the arms left (AngoloIngressoAnello, AngoloUscitaAnello). A gap whose
// arc would sweep more than 315 degrees (arms numbered clockwise, kerbs that
// overlap) stays open. The arcs carry the tag that stands. A failing host call
// reaches the caller as ErroreHost.
void DisegnaArchiAnello();

} // namespace anulo
