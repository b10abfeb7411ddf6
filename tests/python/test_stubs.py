"""The type stubs name what the module holds, no more and no less, and
every public name of the module has a docstring."""

import ast
import os
from pathlib import Path

import brv_surface


def stub_names():
    """Top-level names of the stubs, and the members of each class."""
    tree = ast.parse((Path(brv_surface.__file__).parent / "brv_surface.pyi").read_text())
    names, members = set(), {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        if isinstance(node, ast.ClassDef):
            members[node.name] = {n.name if not isinstance(n, ast.AnnAssign) else n.target.id
                                  for n in node.body if isinstance(n, (ast.FunctionDef, ast.AnnAssign))}
    return {n for n in names if not n.startswith("_")}, members


def test_stubs_name_the_modules_contents():
    names, members = stub_names()
    public = {n for n in dir(brv_surface) if not n.startswith("_")} | {"__version__"}
    assert names | {"__version__"} == public
    for cls, declared in members.items():
        # What the class itself defines, not what it inherits.
        held = {n for n in vars(getattr(brv_surface, cls)) if not n.startswith("_")}
        assert declared - {"__init__"} == held, cls


def test_every_public_name_has_a_docstring():
    for name in dir(brv_surface):
        value = getattr(brv_surface, name)
        if not name.startswith("_") and (callable(value) or isinstance(value, type)):
            assert (value.__doc__ or "").strip(), name
    assert "SurfaceDb" in brv_surface.__doc__
    assert os.path.basename(brv_surface.__file__).startswith("brv_surface.")
