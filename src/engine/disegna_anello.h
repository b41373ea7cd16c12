// The ring of the roundabout: outer circle (carrier of the roundabout record),
// diameter dimension, inner edge and centre line of the ring carriageway, the
// carriageway and apron width dimensions, central island edge, visibility
// circle, lane dividers and the two hatches, all tagged with the current tag.
#pragma once

namespace anulo {

// Draws the ring from DatiAnello around CentroRotatoria and keeps CerchioEsterno,
// CerchioMezzeriaAnello and CerchioVisibilita. Erases nothing: the callers erase
// the project first. A ring whose visibility circle would have no positive
// radius is refused before anything is drawn: a message, the three circle
// references emptied, false. A failing host call ends it and reaches the caller
// as ErroreHost, leaving what was drawn up to then.
bool DisegnaAnello();

} // namespace anulo
