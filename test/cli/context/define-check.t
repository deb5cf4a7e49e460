# A context's filter is checked when it is defined, with no task stored as with some: a broken
# one is refused and the rc file stays as it was.
$ printf '%s\n' confirmation=off verbose=nothing > orvrc
$ orv context define r '/[/'
! Filter validation failed: Invalid regular expression
[exit 2]
$ orv context define w 'due.before:eom and +PARENT or project:Home'
Context 'w' defined. Use 'orv context w' to activate.
$ cat orvrc
confirmation=off
verbose=nothing
context.w=due.before:eom and +PARENT or project:Home
$ orv add Paint project:Home
$ orv context define r '/[/'
! Filter validation failed: Invalid regular expression
[exit 2]
$ orv context w && orv ids
Context 'w' set. Use 'orv context none' to remove.
1
