"""Display names through the catalogues, against the reader's .ts files."""

import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import numpy as np
import pytest

import brv_surface
from conftest import SOURCE

# The disambiguation of each group of names in the catalogues.
GROUPS = {"surface class": "classes", "way type": "way_types", "surface": "labels"}


def catalogue(language):
    """The reader's translations of the names, by group and English key."""
    root = ElementTree.parse(SOURCE / f"translations/brv_surface_{language}.ts").getroot()
    names = {group: {} for group in GROUPS.values()}
    for context in root.iter("context"):
        if context.findtext("name") != "CSurface":
            continue
        for message in context.iter("message"):
            group = GROUPS.get(message.findtext("comment"))
            if group:
                names[group][message.findtext("source")] = message.findtext("translation")
    return names


def english():
    return {"classes": {k: k for k in brv_surface.CLASSES}, "way_types": {k: k for k in brv_surface.WAY_TYPES},
            "labels": {k: k for k in brv_surface.LABELS}}


@pytest.mark.parametrize("language", ["de", "es", "fr", "it", "nb", "de_AT"])
def test_names_in_a_language(language):
    names = brv_surface.names(language)
    translated = catalogue(language.split("_")[0])
    expected = {group: {key: translated[group][key] for key in keys} for group, keys in english().items()}
    assert names == expected
    assert names["classes"]["paved"] != "paved"


@pytest.mark.parametrize("language", ["en", "ja", "C"])
def test_a_language_without_a_catalogue_is_english(language):
    assert brv_surface.names(language) == english()


def test_names_leave_the_readers_texts_english(monaco):
    brv_surface.names("de")
    with pytest.raises(ValueError, match="invalid step"):
        brv_surface.profile(brv_surface.SurfaceDb(monaco), np.array([[43.7, 7.4], [43.71, 7.41]]), step=0)
    assert brv_surface.names() == english()


def test_names_follow_the_locale():
    """The system locale's language; the C library's locale stays the
    interpreter's, by which C extensions read numbers."""
    script = """
import locale, brv_surface
before = locale.setlocale(locale.LC_ALL)
print(brv_surface.names()['labels']['gravel'])
print(locale.setlocale(locale.LC_ALL) == before)
"""
    # German by LANGUAGE, as Qt reads it, with a C library locale every
    # machine has, so that Qt's setting it from the environment would
    # change LC_NUMERIC.
    environment = {**os.environ, "LANG": "C.UTF-8", "LANGUAGE": "de", "LC_NUMERIC": "C.UTF-8"}
    shown = subprocess.run([sys.executable, "-c", script], env=environment, capture_output=True, text=True,
                           check=True).stdout.split()
    assert shown == [catalogue("de")["labels"]["gravel"], "True"]
