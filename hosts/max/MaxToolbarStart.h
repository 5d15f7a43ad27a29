// The toolbar's start and end for the load routine and the MAXScript primitive, without the host
// interfaces the toolbar itself uses.
#pragma once

// The load routine's global toolbar, made by MaxLoad with the options' toolbar hook (Opt_OpenToolbar
// opens it), both gone with MaxUnload.
void MaxToolbarLoad();
void MaxToolbarUnload();
// CreateKALDO5Toolbar: the start-up option 0 does nothing; 1 and 2 open the toolbar, 2 then
// becomes 0 (the options tree made when there is none).
void OpenToolbarAtStartup();
