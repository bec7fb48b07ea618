// Nothing of its own: the library exists to link the core on its own.
