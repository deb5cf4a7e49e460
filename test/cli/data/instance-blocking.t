# A recurring instance is not blocking on the run that makes it: nothing depends on its uuid,
# whatever depends on its template. Its urgency is the same then as on every later run.
$ printf '%s\n' confirmation=off verbose=nothing > orvrc
$ orv add Water recur:weekly due:wednesday && orv add Deploy depends:1
$ orv +BLOCKING ids
1
$ orv +BLOCKING ids
1
$ orv +CHILD ids
3
$ printf '%s\n' report.u.columns=id,urgency report.u.sort=id+ report.u.filter=+CHILD >> orvrc
$ orv add Feed recur:weekly due:thursday && orv add Ship depends:4
$ orv u > first && cat first
 3    8.11
 6    7.66
$ orv u | diff - first
$ orv +BLOCKING ids
1 4
