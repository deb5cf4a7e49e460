# A page-limited report is sorted as far as it draws. Rows that draw nothing take no line, so a
# page of a report of due alone reaches past as many rows as the page has lines.
$ printf '%s\n' confirmation=off verbose=label,affected defaultheight=10 report.x.columns=due report.x.sort=description+ 'report.x.filter=status:pending limit:page' > orvrc
$ orv add a13 due:2026-07-13 && orv add a12 due:2026-07-12 && orv add a11 due:2026-07-11
$ for i in 10 09 08 07 06 05 04 03 02; do orv add a$i || exit 1; done
$ orv add a01 due:2026-07-01
$ orv x
Due
----------
2026-07-01
2026-07-11
2026-07-12
2026-07-13
13 tasks, truncated to 4 lines
# A negative reserved.lines gives the page more lines than the terminal has.
$ printf '%s\n' confirmation=off verbose=blank defaultheight=4 report.y.columns=description report.y.sort=description+ 'report.y.filter=status:pending limit:page' > orvrc
$ orv rc.reserved.lines=-4 y
\
a01
a02
a03
a04
a05
a06
a07
\
$ orv rc.reserved.lines=-4 y description.not:a01 description.not:a02
\
a03
a04
a05
a06
a07
a08
a09
\
# Equal urgencies keep the stored order, down to the last row drawn.
$ orv rc.reserved.lines=-4 next
\
 1  3w a13          2.4
 2  3w a12          2.4
 3  3w a11          2.4
13  2w a01          2.4
 4     a10            0
 5     a09            0
 6     a08            0
\
