#!/usr/bin/env python3
"""Cases of the transliteration: reviewed names keep their customary form, the syllable rules give
the readings the table implies for names outside the list."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import transliterate  # noqa: E402


class Transliteration(unittest.TestCase):
    tr = transliterate.Transliterator()

    def test_reviewed_names_keep_their_customary_form(self):
        for name, feminine, reading in [
            ("Michael", False, "迈克尔"), ("Emma", True, "埃玛"), ("David", False, "戴维"),
            ("John", False, "约翰"), ("Mary", True, "玛丽"), ("William", False, "威廉"),
            ("Elizabeth", True, "伊丽莎白"), ("James", False, "詹姆斯"), ("Sophia", True, "索菲娅"),
            ("Ashley", False, "阿什利"), ("Ashley", True, "阿什莉"), ("MICHAEL", False, "迈克尔"),
        ]:
            with self.subTest(name=name, feminine=feminine):
                self.assertEqual(self.tr.reading(name, feminine), reading)

    def test_rules_outside_the_list(self):
        for name, feminine, reading in [
            ("Kate", False, "凯特"),        # long a before consonant + silent e
            ("Mike", False, "迈克"),        # long i
            ("Parker", False, "帕克"),      # -er after a consonant, r not sounded
            ("Tyler", False, "泰勒"),       # y in an open syllable
            ("Clinton", False, "克林顿"),   # nasal endings, unstressed -on
            ("Max", False, "马克斯"),       # x = ks
            ("Quinn", False, "昆"),         # qu = kw, double n
            ("Autumn", True, "奥图姆"),     # silent n after m
            ("Olivia", True, "奥莉维娅"),   # -ia, feminine characters
            ("Skylar", True, "斯凯拉"),     # 斯 opening a girl's name stays
            ("Brooklyn", True, "布鲁克琳"),
            ("Christine", True, "克里丝廷"),  # chr = kr, final -ine
            ("Andrea", True, "安德里娅"),   # final -ea
            ("Amber", True, "安伯"),        # m before b is nasal
            ("Marion", False, "马里恩"),    # final -ion
        ]:
            with self.subTest(name=name):
                self.assertEqual(self.tr.rule_reading(name, feminine), reading)

    def test_every_spelling_gives_chinese_characters_only(self):
        for name in ["A", "Y", "Xy", "Zzz", "Aeiou", "Bcdfg", "Ng", "Qu", "Wh"]:
            with self.subTest(name=name):
                text = self.tr.rule_reading(name)
                self.assertTrue(text, name)
                self.assertTrue(all("\u4e00" <= c <= "\u9fff" for c in text), text)


if __name__ == "__main__":
    unittest.main()
