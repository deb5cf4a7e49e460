# The version flag works on its own, before any configuration is read.
$ orv --version
2.5.0
$ ls -A
home
