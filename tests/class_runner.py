"""Each test class of a folder's test files as a CTest test of its own.

  class_runner.py --list FILE...   prints "MODULE CLASS" for each test class in the files,
                                   "MODULE -" for a file that does not parse
  class_runner.py --check FILE...  fails when unittest, importing the files from the current
                                   folder, finds a test class that the listing does not name
  class_runner.py MODULE CLASS     runs that class from the current folder; exits 77, CTest's
                                   skip, when the module or every test of it was skipped

Classes are found by reading the files, not importing them: a module may need what this
machine lacks (it then skips when it runs), and listing stays quick.
"""
import ast
import importlib
import os
import sys
import unittest

SKIPPED = 77


def test_classes(path):
    """The classes of a test file that unittest runs: TestCase subclasses, by a base whose name
    ends in TestCase or by a class of the file, with a test method of their own or a base's
    in the file."""
    with open(path, encoding='utf-8') as f:
        tree = ast.parse(f.read(), path)
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

    def base_names(node):
        for base in node.bases:
            if isinstance(base, ast.Name):
                yield base.id
            elif isinstance(base, ast.Attribute):
                yield base.attr

    def is_case(node, seen=()):
        for name in base_names(node):
            if name.endswith('TestCase') and name not in classes:
                return True
            if name in classes and name not in seen and is_case(classes[name], seen + (name,)):
                return True
        return False

    def has_tests(node, seen=()):
        if any(isinstance(item, (ast.FunctionDef, ast.AsyncFunctionDef)) and
               item.name.startswith('test') for item in node.body):
            return True
        return any(has_tests(classes[name], seen + (name,)) for name in base_names(node)
                   if name in classes and name not in seen)

    return [name for name, node in classes.items() if is_case(node) and has_tests(node)]


def cases(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases(test)
        else:
            yield test


def unlisted(paths):
    """What unittest would run of each file, by class, that the listing leaves out or names
    wrongly."""
    sys.path.insert(0, os.getcwd())
    modules = {os.path.splitext(os.path.basename(path))[0]: path for path in paths}
    wrong = []
    for module_name, path in modules.items():
        try:
            listed = set(test_classes(path))
        except SyntaxError:
            continue  # listed to fail on its own
        try:
            module = importlib.import_module(module_name)
        except unittest.SkipTest:
            continue
        # A class of another test file runs with that file.
        loaded = {type(test).__name__ for test in
                  cases(unittest.defaultTestLoader.loadTestsFromModule(module))
                  if type(test).__module__ not in modules.keys() - {module_name}}
        wrong += [f'{module_name}.{name}: not listed (a base of it from another file must have '
                  'a name that ends in TestCase)' for name in sorted(loaded - listed)]
        wrong += [f'{module_name}.{name}: listed, but no tests' for name in sorted(listed - loaded)]
    return wrong


def run(module_name, class_name):
    sys.path.insert(0, os.getcwd())
    try:
        module = importlib.import_module(module_name)
    except unittest.SkipTest as reason:
        print(f'{module_name}: skipped: {reason}')
        return SKIPPED
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(getattr(module, class_name))
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    # A class skipped in setUpClass counts as one skip and no test run.
    return SKIPPED if result.skipped and len(result.skipped) >= result.testsRun else 0


def main(args):
    if args[:1] == ['--list']:
        for path in args[1:]:
            module = os.path.splitext(os.path.basename(path))[0]
            try:
                names = test_classes(path)
            except SyntaxError:
                # Run whole, the module fails with the error; the other files still run.
                names = ['-']
            for name in names:
                print(module, name)
        return 0
    if args[:1] == ['--check']:
        wrong = unlisted(args[1:])
        for line in wrong:
            print(line)
        return 1 if wrong else 0
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    return run(*args)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
