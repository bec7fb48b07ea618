"""A surface exported to GIFTI and imported back keeps its mesh, its rings and its colours."""
import os
import shutil
import unittest

import nibabel as nib
import numpy as np

import srf_fixtures
from varnel_run import EXAMPLES, VarnelTestCase, varnel


def direct_color(rgba):
    """The host's colour code of a label colour: channels times 255, cut toward zero."""
    r, g, b = (int(np.float32(c) * np.float32(255.0)) for c in rgba[:3])
    return 0x3F000000 + r * 65536 + g * 256 + b


class RoundTrip(VarnelTestCase):
    def test_the_example_surface_comes_back(self):
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        original = srf_fixtures.read_srf(self.path('S1_LH.srf'))

        self.assertStatus(varnel('export', '--colors', self.path('S1_LH.srf')), 0)
        self.assertStatus(varnel('import', '--colors', self.path('S1_LH.label.gii'),
                                 self.path('S1_LH.surf.gii')), 0)
        back = srf_fixtures.read_srf(self.path('S1_LH.surf.srf'))

        self.assertEqual(back['version'], 3.0)
        self.assertEqual(back['triangles'], original['triangles'])
        np.testing.assert_allclose(back['vertices'], original['vertices'], atol=5e-5)
        # The example's rings were made by walking the same triangles.
        self.assertEqual(back['neighbors'], original['neighbors'])
        # Outward unit normals, as the example has them.
        dots = np.sum(np.array(back['normals']) * np.array(original['normals']), axis=1)
        self.assertGreater(dots.min(), 0.99)

        table = nib.load(self.path('S1_LH.label.gii')).labeltable
        codes = {label.key: direct_color(label.rgba) for label in table.labels}
        self.assertEqual(back['colors'], [codes[c] for c in original['colors']])


if __name__ == '__main__':
    unittest.main()
