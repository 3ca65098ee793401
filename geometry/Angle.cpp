/*
 * Holds the single shared instantiation of Angle<double>, which the header declares extern.
 */
#include "geometry/Angle.h"

namespace Ventrix::System {

template class Angle<double>;

} // namespace Ventrix::System
