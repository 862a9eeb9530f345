// The labels of one species seen at several charge states name one isotope peak. A cluster is
// labelled at its tallest point; where two isotope peaks of an envelope are nearly equal in
// height, that point flips between them from one charge state to the next and the labels of
// one protein read masses one isotope apart. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/plot_deconvolution.h"

#include <span>
#include <vector>

// Labels of different charges whose neutral masses lie a whole number of isotope spacings apart
// (within 2 spacings) are taken as one envelope. Each such envelope's labels are moved onto the
// isotope peak whose heights, added over its charge states, are the largest: each label then
// sits on the tallest point within a third of a spacing of that isotope's m/z at its charge.
// Labels of an axis that does not fall with the index are left as they are.
void SameIsotopeAcrossChargeStates(std::span<const double> x, std::span<const float> y,
                                   std::vector<ClusterLabel>& labels);

// One peak, one label: where two labels stand within a quarter of an isotope spacing of each other
// (of the higher of their charges), one peak holds them both, as when the move above brings a
// label onto an isotope peak that a cluster of another charge was started from. The label kept is
// the one of the charge that is a multiple of the other's (a cluster read at half its charge sees
// every other isotope peak of it), otherwise the one labelled first, of the more intense cluster.
void OneLabelAPeak(std::vector<ClusterLabel>& labels);
