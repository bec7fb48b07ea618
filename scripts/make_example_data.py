#!/usr/bin/env python3
"""Writes the bundled example surface (an icosphere standing in for a left hemisphere)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'e2e'))
import srf_fixtures  # noqa: E402

examples = os.path.join(os.path.dirname(__file__), '..', 'examples')
vertices, triangles = srf_fixtures.icosphere(3, radius=60.0)
vertices = [(x + 128.0, y + 128.0, z + 128.0) for x, y, z in vertices]
colors = [0 if v[2] >= 128.0 else 1 for v in vertices]
srf_fixtures.write_srf(os.path.join(examples, 'S1_LH.srf'), vertices, triangles, version=4.0,
                       colors=colors, neighbors=srf_fixtures.rings(len(vertices), triangles),
                       normals=[srf_fixtures._unit((x - 128, y - 128, z - 128))
                                for x, y, z in vertices])

# Two maps over the example surface: a t map along its height and an F map across it.
import smp_fixtures  # noqa: E402

t_values = [(z - 128.0) / 12.0 for _, _, z in vertices]
f_values = [((x - 128.0) / 20.0) ** 2 for x, _, _ in vertices]
smp_fixtures.write_smp(os.path.join(examples, 'S1_LH_maps.smp'), 5, len(vertices), [
    smp_fixtures.smp_map(1, t_values, 'height t', DF1=30, **smp_fixtures.IMPORT_DEFAULTS),
    smp_fixtures.smp_map(4, f_values, 'width F', DF1=3, DF2=40, **smp_fixtures.IMPORT_DEFAULTS),
], surface='S1_LH.srf')

# Three patches of interest on it, one of them with a name of two words.
import poi_fixtures  # noqa: E402

relative = [(x - 128.0, y - 128.0, z - 128.0) for x, y, z in vertices]
patches = [
    poi_fixtures.Patch('Occipital pole', (255, 64, 0),
                       [v for v, (x, y, z) in enumerate(relative) if y < -45.0]),
    poi_fixtures.Patch('Central strip', (0, 160, 255),
                       [v for v, (x, y, z) in enumerate(relative) if abs(x) < 8.0 and z > 0.0]),
    poi_fixtures.Patch('Frontal pole', (64, 200, 64),
                       [v for v, (x, y, z) in enumerate(relative) if y > 45.0]),
]
poi_fixtures.write_poi(os.path.join(examples, 'S1_LH_patches.poi'), patches,
                       from_mesh='S1_LH.srf', mesh_vertices=len(vertices))

# A time course of 20 volumes on that surface: a baseline with a block response
# that grows towards the top of the sphere.
import math  # noqa: E402

import mtc_fixtures  # noqa: E402

volumes = [[round(500.0 + 40.0 * ((z - 68.0) / 120.0) * (1.0 if (t // 5) % 2 else 0.0)
                  + 3.0 * math.sin(0.7 * t + 0.01 * k), 3)
            for k, (_, _, z) in enumerate(vertices)] for t in range(20)]
mtc_fixtures.write_mtc(os.path.join(examples, 'S1_LH_run1.mtc'), volumes, vtc='S1_run1.vtc',
                       prt='S1_blocks.prt', hrf=1, tr=2000.0, hrf_delta=2.5, hrf_tau=1.25,
                       segment_size=0, segment_offset=0, flag=1)
