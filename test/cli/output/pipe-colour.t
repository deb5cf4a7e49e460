# Colour settings reach a pipe as nothing: the header, sort-header and alternate-row colours of
# every table stay off while colour is off, and come back when it is forced on.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'color.label=red' 'color.label.sort=green' 'color.header=blue' 'color.alternate=on blue' 'color.footnote=red' 'verbose=blank,label,footnote,header,affected' >> orvrc
$ orv add Write project:home +next due:tomorrow > /dev/null 2>&1 && orv add Read > /dev/null 2>&1 && orv 2 done > /dev/null 2>&1 && orv 1 start > /dev/null 2>&1
$ for c in projects stats reports udas tags summary timesheet calendar history ghistory burndown columns commands show context undo list next '1 info'; do orv rc.confirmation=off $c; done 2>&1 < /dev/null | grep -c $'\x1b'
0
[exit 1]
$ orv projects

Project Tasks
------- -----
home        1

1 project (1 task)
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv rc._forcecolor=on projects 2> /dev/null | grep -c $'\x1b\\[4;31m'
1
$ orv rc._forcecolor=on reports 2> /dev/null | grep -c $'\x1b\\[44m'
14
