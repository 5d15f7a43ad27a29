#!/usr/bin/env python3
# The Line Roof script's Top view: 800 x 600 pixels of 0.01 centred on (2, 0, 0), the chain's
# colour at (400, 300), the image of (2, 0, 0) on the clicked line.
#   roof_line_e2e_check.py PNG
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wall_e2e_check import chain_at  # noqa: E402

sys.exit(chain_at(sys.argv[1], (400, 300)))
