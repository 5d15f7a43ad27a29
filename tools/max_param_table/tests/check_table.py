#!/usr/bin/env python3
"""Checks the generated parameter-id table of the 3ds Max build.

    check_table.py <max_param_table> <max_params.txt> <MaxParameterTable.cpp>

Expands the data file on its own (its own CRC-64/WE and reader, not the generator's code),
compares every field of every record with the committed source, checks the table's counts, ids
and keys, checks that the committed source is what the generator writes now, and feeds the
generator broken data files.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

GENERATOR, DATA, SOURCE = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)


# CRC-64/WE: polynomial 0x42F0E1EBA9EA3693, initial value and final xor all ones, no reflection.
def crc64(text):
    reg = 0xFFFFFFFFFFFFFFFF
    for byte in text.encode("utf-8"):
        reg ^= byte << 56
        for _ in range(8):
            reg = ((reg << 1) ^ 0x42F0E1EBA9EA3693) if reg & (1 << 63) else (reg << 1)
            reg &= 0xFFFFFFFFFFFFFFFF
    return reg ^ 0xFFFFFFFFFFFFFFFF


ITEM = re.compile(r"^(?P<path>[\w\[\]]+(?:->[\w\[\]]+)*) \(t(?P<type>\d+)(?P<rest>(?:, [^,()]+)*)\)$")


def expand(lines):
    """The records of the data file: (owner key, id, id count, type, table count, obsolete, version, text)."""
    held, roots, blocks, owners = {}, set(), {}, []
    current = None
    for text in lines:
        if not text or text.startswith("#"):
            continue
        if current is not None:
            if text == "end":
                current = None
            else:
                current.append(text)
            continue
        head, _, tail = text.partition(" ")
        if head == "held":
            cls, _, tags = tail.partition(": ")
            key = int(cls[4:], 16) if cls.startswith("key ") else crc64(cls)
            for tag in tags.split(", "):
                m = re.match(r"^(\w+)(?: under (\S+))?(?: \((obsolete|current) record\))?$", tag)
                held.setdefault(m.group(1), []).append((m.group(2), m.group(3), key))
        elif head == "roots:":
            roots.update(tail.split(", "))
        elif head == "block":
            m = re.match(r"^(.*?)(?: at (\w))?$", tail)
            current = []
            blocks[m.group(1)] = (m.group(2), current)
        elif head == "owner":
            current = []
            owners.append((tail, current))
        else:
            raise ValueError("unknown line " + text)
    roots.update(name for name, _ in owners)

    def key_of(name, parent, obsolete):
        found = [k for p, r, k in held[name] if p == parent and r in (None, "obsolete" if obsolete else "current")]
        if not found:
            found = [k for p, r, k in held[name] if p is None and r in (None, "obsolete" if obsolete else "current")]
        assert len(found) == 1, (name, parent)
        return found[0]

    def text_of(path, obsolete):
        names = path.split("->")
        if len(names) == 1:
            return path
        assert names[0] in roots, names[0]
        out = "%s(%x)" % (names[0], crc64(names[0]))
        for i in range(1, len(names)):
            out += "->%s(%x)" % (names[i], key_of(names[i], "->".join(names[:i]), obsolete))
        return out

    def parse(item):
        m = ITEM.match(item)
        if not m:
            return None
        fields = [f for f in m.group("rest").split(", ") if f]
        rec = {"path": m.group("path"), "type": int(m.group("type")), "id": None, "count": 1, "table": 0,
               "obsolete": False}
        for f in fields:
            if f == "obsolete":
                rec["obsolete"] = True
            elif f.startswith("table of "):
                rec["table"] = int(f[9:])
            elif f.endswith(" ids"):
                rec["count"] = int(f[:-4])
            else:
                rec["id"] = f
        return rec

    def id_value(expr, letter, at):
        if expr.isdigit():
            return int(expr)
        assert expr[0] == letter, expr
        return at + (int(expr[1:]) if len(expr) > 1 else 0)

    records = []
    for owner, items in owners:
        okey = crc64(owner)
        counter = None
        for item in items:
            m = re.match(r"^ids (\d+) to (\d+) in order$", item)
            if m:
                counter, last = int(m.group(1)), int(m.group(2))
                continue
            rec = parse(item)
            uses = [rec] if rec else None
            obsolete_all, at = False, None
            if uses is None:
                m = re.match(r"^(.*?)(?: at (\d+))?(, obsolete)?$", item)
                letter, block = blocks[m.group(1)]
                uses = [parse(b) for b in block]
                at = int(m.group(2)) if m.group(2) else None
                obsolete_all = bool(m.group(3))
            for r in uses:
                if counter is not None:
                    ident, version = counter, 5.2507
                    counter += r["count"]
                else:
                    ident = id_value(r["id"], letter if rec is None else None, at)
                    version = 5.2036
                obsolete = r["obsolete"] or obsolete_all
                records.append((okey, ident, r["count"], r["type"], r["table"], obsolete, version,
                                text_of(r["path"], obsolete)))
        if counter is not None:
            assert counter == last + 1, owner
    return records


RECORD = re.compile(r'^    \{0x([0-9a-f]{16})ull, (-?\d+), (\d+), (\d+), (\d+), (true|false), ([0-9.]+), "([^"]*)"\},$')


def read_source(path):
    records = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = RECORD.match(line.rstrip("\n"))
            if m:
                records.append((int(m.group(1), 16), int(m.group(2)), int(m.group(3)), int(m.group(4)),
                                int(m.group(5)), m.group(6) == "true", float(m.group(7)), m.group(8)))
    return records


def names(text):
    return "->".join(re.findall(r"([\w\[\]]+)(?:\([0-9a-f]+\))?(?:->|$)", text))


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


# The owner table: key, records, of 5.2036, of 5.2507, obsolete, entries from, first and last 5.2507 id.
OWNERS = [
    ("NGonRoofObj", 0xdbb55dcb169c7f01, 41, 39, 2, 2, 31, 1453, 1454),
    ("ArcsecObj", 0xa57520ea283fe008, 44, 40, 4, 3, 32, 1411, 1414),
    ("HCellVerTestUtil", 0xf3731c44d43fbc12, 8, 0, 8, 0, 1714, 1714, 1721),
    ("BoxObj", 0xbcdf0cb64ec15917, 40, 38, 2, 1, 30, 1415, 1416),
    ("FenceObj", 0x3d8f45c36a4d401b, 41, 38, 3, 1, 30, 1400, 1402),
    ("LineStairObj", 0x96d55c701af44720, 70, 48, 22, 19, 40, 1473, 1494),
    ("WinDoorObj", 0x486a9a4767c48227, 45, 45, 0, 0, 37, None, None),
    ("MirrorUtil", 0x4c087007481eee28, 27, 27, 0, 0, 19, None, None),
    ("RotateUtil", 0xf2d8312d6657283d, 30, 30, 0, 0, 22, None, None),
    ("SpiralStairObj", 0xb1c1c72269112a3f, 60, 44, 16, 16, 40, 1511, 1526),
    ("KaldoOptUtil", 0x27a3dccb7ac50670, 17, 17, 0, 0, 10, None, None),
    ("WallObj", 0x5c1ed0408b2e4e42, 45, 40, 5, 1, 32, 1403, 1407),
    ("RectRoofObj", 0x135fcf577089354b, 42, 42, 0, 0, 34, None, None),
    ("CylObj", 0x908ea25129880c54, 44, 40, 4, 3, 32, 1417, 1420),
    ("FloorObj", 0x272215b8bb8cfe5c, 15, 15, 0, 0, 7, None, None),
    ("ExtendRoofObj", 0x0642ae32b0008a5c, 12, 0, 12, 0, 1442, 1438, 1449),
    ("LineRoofObj", 0x6e369526d033835e, 47, 44, 3, 1, 36, 1450, 1452),
    ("PointCutUtil", 0xf127c6655a641d67, 28, 0, 28, 0, 1674, 1654, 1681),
    ("ExplodeUtil", 0x74f68345fb5b226b, 25, 0, 25, 0, 1739, 1722, 1746),
    ("AddToLibUtil", 0x41737ae689841b6d, 28, 28, 0, 0, 20, None, None),
    ("MoveUtil", 0xb49342ffdde0766e, 30, 30, 0, 0, 22, None, None),
    ("RectUVUtil", 0x9a1649294ec9b37a, 38, 0, 38, 0, 1856, 1826, 1863),
    ("ArcStairObj", 0x1345dc7006da498f, 63, 45, 18, 17, 37, 1455, 1472),
    ("SphObj", 0x95664c097e842c9c, 37, 34, 3, 3, 26, 1424, 1426),
    ("EdgToStairUtil", 0x9e11eb1a2853dda1, 22, 0, 22, 0, 1786, 1772, 1793),
    ("KaldoObj", 0x43721c89aab0129f, 17, 14, 3, 3, 5, 1408, 1410),
    ("AutoRoofObj", 0xb161a9c9f02138b4, 11, 0, 11, 0, 1430, 1427, 1437),
    ("ArcCutUtil", 0xf08ceca5ceb5f2b6, 32, 0, 32, 0, 1551, 1527, 1558),
    ("RectCutUtil", 0x6cc253a3af0c1dc5, 32, 0, 32, 0, 1706, 1682, 1713),
    ("KnifeUtil", 0x0c035c668a4b0dc7, 28, 0, 28, 0, 1611, 1591, 1618),
    ("RectStairObj", 0x1668ede14021fecc, 60, 44, 16, 15, 40, 1495, 1510),
    ("RandUVUtil", 0x0aac1305bc1c11cd, 12, 0, 12, 0, 1818, 1814, 1825),
    ("LineCutUtil", 0x11ab09d20fb6abd0, 35, 0, 35, 0, 1646, 1619, 1653),
    ("JoinUtil", 0x20a45bac619fb1d4, 25, 0, 25, 0, 1764, 1747, 1771),
    ("PipeObj", 0xf8bb1ef28d616edf, 46, 43, 3, 3, 35, 1421, 1423),
    ("ElementObj", 0x0cc6284d50edcee2, 26, 26, 0, 0, 18, None, None),
    ("CircCutUtil", 0xd364f99d76bc90e8, 32, 0, 32, 0, 1583, 1559, 1590),
    ("QuadUVUtil", 0xfebc8bd0609a42ec, 20, 0, 20, 0, 1806, 1794, 1813),
    ("ScaleUtil", 0x2a36bf1ba22db5f1, 30, 30, 0, 0, 22, None, None),
    ("ShinglesObj", 0xd80d4c2c85d0f1fa, 39, 39, 0, 0, 39, None, None),
]

PANEL_ORDER = ("ElementObj FenceObj FloorObj WallObj WinDoorObj KaldoObj ArcsecObj BoxObj CylObj PipeObj SphObj "
               "AutoRoofObj ExtendRoofObj LineRoofObj NGonRoofObj RectRoofObj ShinglesObj ArcStairObj LineStairObj "
               "RectStairObj SpiralStairObj AddToLibUtil ArcCutUtil CircCutUtil KnifeUtil LineCutUtil PointCutUtil "
               "RectCutUtil HCellVerTestUtil ExplodeUtil JoinUtil KaldoOptUtil MirrorUtil MoveUtil RotateUtil "
               "ScaleUtil EdgToStairUtil QuadUVUtil RandUVUtil RectUVUtil").split()

ENTRIES = [("m_refresh_id", 1), ("m_node_matrix_id", 13), ("m_dyn_id_bool", 17), ("m_dyn_id_int", 18),
           ("m_dyn_id_float", 20), ("m_dyn_id_vec3", 25), ("m_dyn_id_string", 23), ("m_dyn_id_vec4_tab[0]", 26)]


class Table(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.expanded = expand(read_lines(DATA))
        cls.source = read_source(SOURCE)
        cls.data = cls.source[:-1]

    def test_every_field_of_every_record_matches_the_expansion(self):
        self.assertEqual(len(self.source), len(self.expanded) + 1)
        for i, (mine, theirs) in enumerate(zip(self.expanded, self.source)):
            self.assertEqual(mine, theirs, "record %d" % i)
        self.assertEqual(self.source[-1], (0, -1, 0, 2, 0, False, 0.0, ""))

    def test_counts(self):
        d = self.data
        self.assertEqual(len(d), 1344)
        self.assertEqual(sum(r[6] == 5.2036 for r in d), 880)
        self.assertEqual(sum(r[6] == 5.2507 for r in d), 464)
        self.assertEqual(sum(r[5] for r in d), 88)
        self.assertTrue(all(r[6] == 5.2036 for r in d if r[5]))
        self.assertEqual([r[3] for r in d if r[4] == 2], [23] * 13)
        self.assertEqual(sum(r[4] not in (0, 2) for r in d), 0)
        self.assertEqual([(r[1], r[7]) for r in d if r[2] != 1],
                         [(1375, "Opt(b6b7589b51233f08)->Global(43b8e31dca93b818)->ButtonCornOffset(a30ab71291fccf24)")])
        by_type = {}
        for r in d:
            by_type[r[3]] = by_type.get(r[3], 0) + 1
        self.assertEqual(by_type, {1: 473, 2: 273, 4: 58, 5: 207, 8: 11, 10: 18, 13: 40, 17: 40, 18: 47, 20: 40,
                                   23: 54, 25: 42, 26: 40, 27: 1})

    def test_owner_table(self):
        runs = []
        for r in self.data:
            if not runs or runs[-1][0] != r[0]:
                runs.append((r[0], []))
            runs[-1][1].append(r)
        self.assertEqual([key for key, _ in runs], [o[1] for o in OWNERS])  # together, in table order
        for (name, key, total, old, new, obsolete, entries, first, last), (_, recs) in zip(OWNERS, runs):
            with self.subTest(owner=name):
                self.assertEqual(crc64(name), key)
                self.assertEqual(len(recs), total)
                self.assertEqual(sum(r[6] == 5.2036 for r in recs), old)
                self.assertEqual(sum(r[6] == 5.2507 for r in recs), new)
                self.assertEqual(sum(r[5] for r in recs), obsolete)
                versions = [r[6] for r in recs]
                self.assertEqual(versions, sorted(versions))  # 5.2036 first
                new_ids = [r[1] for r in recs if r[6] == 5.2507]
                self.assertEqual(new_ids, list(range(first, last + 1)) if first else [])
                # One run of the eight entries, in order, with consecutive ids.
                starts = [i for i, r in enumerate(recs) if r[7] == "m_refresh_id"]
                self.assertEqual(len(starts), 1)
                block = recs[starts[0]:starts[0] + 8]
                self.assertEqual([(r[7], r[3]) for r in block], ENTRIES)
                self.assertEqual([r[1] for r in block], list(range(entries, entries + 8)))
                self.assertEqual(sum(r[7].startswith("m_") for r in recs), 8)
                taken = [r[1] + k for r in recs for k in range(r[2])]
                self.assertEqual(len(taken), len(set(taken)))
                keys = [(r[2], r[3], r[4], r[7]) for r in recs]
                self.assertEqual(len(keys), len(set(keys)))

    def test_ids(self):
        new = {}
        for r in self.data:
            if r[6] == 5.2507:
                new.setdefault(r[0], []).append(r[1])
        order = [i for name in PANEL_ORDER for i in new.get(crc64(name), [])]
        self.assertEqual(order, list(range(1400, 1864)))
        for r in self.data:
            if r[6] == 5.2036:
                if r[7].startswith("m_"):
                    self.assertTrue(5 <= r[1] <= 47, r)
                else:
                    self.assertTrue(1299 <= r[1] <= 1399, r)
        self.assertEqual(sum(r[6] == 5.2036 and r[7].startswith("m_") for r in self.data), 200)
        self.assertTrue(all(5 <= o[6] <= 40 for o in OWNERS if o[3] > 0))
        self.assertEqual(max(r[1] + r[2] for r in self.data), 1864)
        # 1395: Opt->SnapData->Mode in the 21 owners with the older snap block, and KaldoObj's obsolete UVMaps.
        mode = [(r[3], r[5], names(r[7])) for r in self.data if r[1] == 1395]
        self.assertEqual(mode.count((2, False, "Opt->SnapData->Mode")), 21)
        self.assertEqual([m for m in mode if m[2] != "Opt->SnapData->Mode"], [(18, True, "KaldoObj->UVMaps")])

    def test_spot_records_of_the_listing(self):
        # owner, path, type, id, obsolete: read off the listing once more, beside the data file.
        spots = [
            ("WinDoorObj", "GObj->UV->Active", 1, 1323, False), ("WinDoorObj", "GObj->UV->RealWorld", 1, 1322, False),
            ("WinDoorObj", "GObj->UV->SizeU", 5, 1319, False), ("WinDoorObj", "GObj->UV->SizeV", 5, 1316, False),
            ("LineStairObj", "GObj->UV->SizeV", 5, 1299, True), ("ShinglesObj", "ShinglesObj->Param->InnerOffset", 5, 1307, False),
            ("BoxObj", "RectTool->SizeZ", 5, 1333, True), ("BoxObj", "CsTool->Depth", 5, 1416, False),
            ("FloorObj", "FloorObj->Floor->Thickness", 5, 1380, False), ("FloorObj", "m_dyn_id_vec4_tab[0]", 26, 14, False),
            ("QuadUVUtil", "UVUtil->OnlyMat", 8, 1797, False), ("RectUVUtil", "UVUtil->OnlyMat", 2, 1846, False),
            ("PointCutUtil", "Ucs->Corner", 2, 1655, False), ("ExtendRoofObj", "m_refresh_id", 1, 1442, False),
            ("KaldoObj", "KaldoObj->Points", 25, 1397, True), ("KaldoObj", "KaldoObj->Points", 8, 1408, False),
            ("LineStairObj", "LineStairObj->PlatformsMode", 2, 1356, True), ("KaldoOptUtil", "Opt->Global->PresetPath", 8, 1393, False),
        ]
        present = {(r[0], names(r[7]), r[3], r[1], r[5]) for r in self.data}
        for owner, path, kind, ident, obsolete in spots:
            self.assertTrue((crc64(owner), path, kind, ident, obsolete) in present, (owner, path, kind, ident))

    def test_keys_and_texts(self):
        self.assertEqual(crc64("BoxObj"), 0xbcdf0cb64ec15917)
        self.assertEqual(crc64("NGonRoofObj"), 0xdbb55dcb169c7f01)
        self.assertEqual(crc64("KnifeUtil"), 0x0c035c668a4b0dc7)
        self.assertEqual(crc64("Cell"), 0x002531B29CE02FC7)
        texts = {r[7] for r in self.data}
        self.assertIn("Opt(b6b7589b51233f08)->SnapData(42620945e1f9e88c)->Mode(5f7c59f8495a8726)", texts)
        self.assertIn("CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusB(c192119123276a27)", texts)
        self.assertIn("KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)", texts)
        self.assertIn("LineStairObj(96d55c701af44720)->PlatformsMode(8710cf230cc1aae2)", texts)
        self.assertTrue(all(re.fullmatch(r"m_[\w\[\]]+|\w+\([1-9a-f][0-9a-f]*\)(->\w+\([1-9a-f][0-9a-f]*\))+", t)
                            for t in texts))
        # Every tag (by its name and the names before it) holds one class, but for PipeObj's Weight.
        classes = {}
        for r in self.data:
            steps = re.findall(r"(\w+)\(([0-9a-f]+)\)", r[7])
            for i in range(1, len(steps)):
                where = "->".join(s[0] for s in steps[:i + 1])
                classes.setdefault(where, set()).add(steps[i][1])
        several = {w: k for w, k in classes.items() if len(k) > 1}
        self.assertEqual(several, {"NetTool->Point->Weight": {"c192119123276a27", "8a5ac86916b5e1e4"}})
        pipe = [(r[5], r[1], r[7]) for r in self.data if r[0] == crc64("PipeObj") and "Weight" in r[7]]
        self.assertEqual(pipe, [(True, 1310, "NetTool(ee7a389c9cc9edae)->Point(98ee43d227981640)->Weight(c192119123276a27)"),
                                (False, 1422, "NetTool(ee7a389c9cc9edae)->Point(98ee43d227981640)->Weight(8a5ac86916b5e1e4)")])


def run_generator(data_path, out_path):
    return subprocess.run([GENERATOR, data_path, out_path], capture_output=True, text=True)


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.lines = read_lines(DATA)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, lines):
        path = os.path.join(self.dir.name, "max_params.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def test_committed_source_is_a_fresh_run(self):
        out = os.path.join(self.dir.name, "fresh.cpp")
        result = run_generator(DATA, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as a, open(SOURCE, "rb") as b:
            self.assertEqual(a.read(), b.read(), "MaxParameterTable.cpp differs from a fresh run of the generator")

    def test_one_changed_id_is_caught(self):
        at = self.lines.index("NGonRoofObj->Sides (t2, 1353)")
        changed = list(self.lines)
        changed[at] = "NGonRoofObj->Sides (t2, 1354)"
        path = self.write(changed)
        self.assertNotEqual(expand(read_lines(path)), read_source(SOURCE)[:-1])
        out = os.path.join(self.dir.name, "changed.cpp")
        self.assertEqual(run_generator(path, out).returncode, 0)
        with open(out, "rb") as a, open(SOURCE, "rb") as b:
            self.assertNotEqual(a.read(), b.read())

    def test_broken_lines_are_refused_by_line(self):
        def replace(old, new):
            return old, new

        cases = [
            ("unknown block", replace("snap block", "snap blocks"), "unknown block"),
            ("run too long", replace("ids 1453 to 1454 in order", "ids 1453 to 1455 in order"), "holds 2 ids"),
            ("run too short", replace("ids 1453 to 1454 in order", "ids 1453 to 1453 in order"), "holds more"),
            ("tag without class", replace("NGonRoofObj->Sides (t2, 1353)", "NGonRoofObj->Sidez (t2, 1353)"),
             "holds no class"),
            ("duplicate id", replace("NGonRoofObj->Sides (t2, 1353)", "NGonRoofObj->Sides (t2, 1356)"),
             "id 1356 taken twice"),
            ("bad record", replace("NGonRoofObj->Sides (t2, 1353)", "NGonRoofObj->Sides (x2, 1353)"), "type"),
            ("unknown root", replace("NGonRoofObj->Sides (t2, 1353)", "Nothing->Sides (t2, 1353)"), "unknown root"),
        ]
        for name, (old, new), message in cases:
            with self.subTest(name):
                at = self.lines.index(old)
                broken = list(self.lines)
                broken[at] = new
                path = self.write(broken)
                out = os.path.join(self.dir.name, "broken.cpp")
                result = run_generator(path, out)
                self.assertEqual(result.returncode, 1)
                self.assertIn("%s:%d: " % (path, at + 1), result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
