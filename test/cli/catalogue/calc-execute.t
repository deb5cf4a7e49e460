# The calculator evaluates its words as one expression; execute runs them through the shell.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
$ orv calc 1 + 2
3
$ orv rc.expressions=postfix calc 1 + 2
! The expression could not be evaluated.
[exit 2]
$ orv rc.expressions=postfix calc 1 2 +
3
# Any other notation word means infix.
$ orv rc.expressions=prefix calc 2 '*' 3
6
# Named dates at midnight, settings, constants, durations; an unknown name is its own text.
$ orv calc today
2026-06-15T00:00:00
$ orv calc now + 1d
2026-06-16T12:00:00
$ orv calc rc.defaultwidth
80
$ orv calc 2 '<' 3
true
$ orv calc 1.5 + 1
2.5
$ orv calc 1d
P1D
$ orv calc nothing
nothing
$ orv calc
! No expression to evaluate.
[exit 2]
$ orv calc 1 +
! The expression could not be evaluated.
[exit 2]
# The shell's own result is the status: its exit code, or 128 and the signal that ended it.
$ orv execute false
[exit 1]
$ orv execute 'exit 3'
[exit 3]
$ orv execute 'kill -9 $$'
[exit 137]
$ orv execute
$ orv execute true
# The words are joined by blanks and split again by the shell; output is the child's own.
$ orv execute echo '1    2' 3
1 2 3
$ orv execute 'echo out; echo err >&2'
out
! err
# The built-in alias runs through execute.
$ orv rc.alias.shell='exec echo hello' shell
hello
