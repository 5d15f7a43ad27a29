// Removes runs of repeated indices from a closed index list.
#pragma once

// Drops every item equal to the one before it, then a last item equal to the first; n becomes the
// new count.
template <class T>
void ShrinkArray(T* items, int& n)
{
    if (n <= 0) return;
    int kept = 1;
    for (int i = 1; i < n; ++i)
        if (!(items[i] == items[kept - 1])) items[kept++] = items[i];
    if (kept > 1 && items[kept - 1] == items[0]) --kept;
    n = kept;
}
