// The values an arm's drawing settles on (kerb radii, conflict angle), written
// into the roundabout record in memory before the arm attaches it, so the
// record on the outer circle always matches the arm arrays.
#pragma once

namespace anulo::motore {

// Values 3, 4 and 8 of arm `ramo`'s block, as reals; nothing beyond the list.
void ScriviValoriAssestati(int ramo);

} // namespace anulo::motore
