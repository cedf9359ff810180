/*
 * Builds the one shared TToolkitSeam on the first call.
 */
#include "toolkit/Seam.h"

TToolkitSeam &Seam()
{
    static TToolkitSeam seam;
    return seam;
}
