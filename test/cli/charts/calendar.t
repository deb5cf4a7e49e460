# The calendar around the pinned clock (Monday 15 June 2026, noon).
$ printf 'confirmation=off\\nverbose=blank,footnote,label\\n' > orvrc && mkdir -p data
$ printf '[description:"due soon" due:"1781784000" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]\n[description:"overdue" due:"1780747200" entry:"1779796800" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]\n[description:"hidden" due:"1773748800" entry:"1772884800" status:"pending" tags:"nocal" uuid:"00000000-0000-4000-8000-000000000003"]\n' > data/pending.data
$ orv calendar

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar 3 2025

        March 2025                April 2025                 May 2025         

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
   9                    1   14        1  2  3  4  5   18              1  2  3
  10  2  3  4  5  6  7  8   15  6  7  8  9 10 11 12   19  4  5  6  7  8  9 10
  11  9 10 11 12 13 14 15   16 13 14 15 16 17 18 19   20 11 12 13 14 15 16 17
  12 16 17 18 19 20 21 22   17 20 21 22 23 24 25 26   21 18 19 20 21 22 23 24
  13 23 24 25 26 27 28 29   18 27 28 29 30            22 25 26 27 28 29 30 31
  14 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# A Monday start numbers weeks as ISO 8601 does: 1 January 2021 is in week 53.
$ orv rc.weekstart=monday calendar 1 2021

       January 2021              February 2021              March 2021        

     Mo Tu We Th Fr Sa Su      Mo Tu We Th Fr Sa Su      Mo Tu We Th Fr Sa Su
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  53              1  2  3    5  1  2  3  4  5  6  7    9  1  2  3  4  5  6  7
   1  4  5  6  7  8  9 10    6  8  9 10 11 12 13 14   10  8  9 10 11 12 13 14
   2 11 12 13 14 15 16 17    7 15 16 17 18 19 20 21   11 15 16 17 18 19 20 21
   3 18 19 20 21 22 23 24    8 22 23 24 25 26 27 28   12 22 23 24 25 26 27 28
   4 25 26 27 28 29 30 31                             13 29 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.weekstart:monday
$ orv rc.weekstart=tuesday calendar
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.weekstart:tuesday
! The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.
[exit 2]
$ orv calendar y

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31

      September 2026             October 2026              November 2026      

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  36        1  2  3  4  5   40              1  2  3   45  1  2  3  4  5  6  7
  37  6  7  8  9 10 11 12   41  4  5  6  7  8  9 10   46  8  9 10 11 12 13 14
  38 13 14 15 16 17 18 19   42 11 12 13 14 15 16 17   47 15 16 17 18 19 20 21
  39 20 21 22 23 24 25 26   43 18 19 20 21 22 23 24   48 22 23 24 25 26 27 28
  40 27 28 29 30            44 25 26 27 28 29 30 31   49 29 30

       December 2026             January 2027              February 2027      

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  49        1  2  3  4  5    1                 1  2    6     1  2  3  4  5  6
  50  6  7  8  9 10 11 12    2  3  4  5  6  7  8  9    7  7  8  9 10 11 12 13
  51 13 14 15 16 17 18 19    3 10 11 12 13 14 15 16    8 14 15 16 17 18 19 20
  52 20 21 22 23 24 25 26    4 17 18 19 20 21 22 23    9 21 22 23 24 25 26 27
  53 27 28 29 30 31          5 24 25 26 27 28 29 30   10 28
                             6 31

        March 2027                April 2027                 May 2027         

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  10     1  2  3  4  5  6   14              1  2  3   18                    1
  11  7  8  9 10 11 12 13   15  4  5  6  7  8  9 10   19  2  3  4  5  6  7  8
  12 14 15 16 17 18 19 20   16 11 12 13 14 15 16 17   20  9 10 11 12 13 14 15
  13 21 22 23 24 25 26 27   17 18 19 20 21 22 23 24   21 16 17 18 19 20 21 22
  14 28 29 30 31            18 25 26 27 28 29 30      22 23 24 25 26 27 28 29
                                                      23 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar 2025

       January 2025              February 2025              March 2025        

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
   1           1  2  3  4    5                    1    9                    1
   2  5  6  7  8  9 10 11    6  2  3  4  5  6  7  8   10  2  3  4  5  6  7  8
   3 12 13 14 15 16 17 18    7  9 10 11 12 13 14 15   11  9 10 11 12 13 14 15
   4 19 20 21 22 23 24 25    8 16 17 18 19 20 21 22   12 16 17 18 19 20 21 22
   5 26 27 28 29 30 31       9 23 24 25 26 27 28      13 23 24 25 26 27 28 29
                                                      14 30 31

        April 2025                 May 2025                  June 2025        

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  14        1  2  3  4  5   18              1  2  3   23  1  2  3  4  5  6  7
  15  6  7  8  9 10 11 12   19  4  5  6  7  8  9 10   24  8  9 10 11 12 13 14
  16 13 14 15 16 17 18 19   20 11 12 13 14 15 16 17   25 15 16 17 18 19 20 21
  17 20 21 22 23 24 25 26   21 18 19 20 21 22 23 24   26 22 23 24 25 26 27 28
  18 27 28 29 30            22 25 26 27 28 29 30 31   27 29 30

         July 2025                August 2025             September 2025      

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  27        1  2  3  4  5   31                 1  2   36     1  2  3  4  5  6
  28  6  7  8  9 10 11 12   32  3  4  5  6  7  8  9   37  7  8  9 10 11 12 13
  29 13 14 15 16 17 18 19   33 10 11 12 13 14 15 16   38 14 15 16 17 18 19 20
  30 20 21 22 23 24 25 26   34 17 18 19 20 21 22 23   39 21 22 23 24 25 26 27
  31 27 28 29 30 31         35 24 25 26 27 28 29 30   40 28 29 30
                            36 31

       October 2025              November 2025             December 2025      

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  40           1  2  3  4   44                    1   49     1  2  3  4  5  6
  41  5  6  7  8  9 10 11   45  2  3  4  5  6  7  8   50  7  8  9 10 11 12 13
  42 12 13 14 15 16 17 18   46  9 10 11 12 13 14 15   51 14 15 16 17 18 19 20
  43 19 20 21 22 23 24 25   47 16 17 18 19 20 21 22   52 21 22 23 24 25 26 27
  44 26 27 28 29 30 31      48 23 24 25 26 27 28 29   53 28 29 30 31
                            49 30

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# The earliest due task decides the first month; a task tagged nocal does not.
$ orv calendar due

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar MARCH 2025

        March 2025                April 2025                 May 2025         

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
   9                    1   14        1  2  3  4  5   18              1  2  3
  10  2  3  4  5  6  7  8   15  6  7  8  9 10 11 12   19  4  5  6  7  8  9 10
  11  9 10 11 12 13 14 15   16 13 14 15 16 17 18 19   20 11 12 13 14 15 16 17
  12 16 17 18 19 20 21 22   17 20 21 22 23 24 25 26   21 18 19 20 21 22 23 24
  13 23 24 25 26 27 28 29   18 27 28 29 30            22 25 26 27 28 29 30 31
  14 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar mar 2025

        March 2025                April 2025                 May 2025         

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
   9                    1   14        1  2  3  4  5   18              1  2  3
  10  2  3  4  5  6  7  8   15  6  7  8  9 10 11 12   19  4  5  6  7  8  9 10
  11  9 10 11 12 13 14 15   16 13 14 15 16 17 18 19   20 11 12 13 14 15 16 17
  12 16 17 18 19 20 21 22   17 20 21 22 23 24 25 26   21 18 19 20 21 22 23 24
  13 23 24 25 26 27 28 29   18 27 28 29 30            22 25 26 27 28 29 30 31
  14 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar 5

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv calendar 0
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Argument '0' is not a valid month.
[exit 2]
$ orv calendar 13
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Argument '13' is not a valid month.
[exit 2]
$ orv calendar ma
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Could not recognize argument 'ma'.
[exit 2]
$ orv calendar 215
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Could not recognize argument '215'.
[exit 2]
$ orv rc.monthsperline=2 calendar

         June 2026                 July 2026        

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25
  27 28 29 30               31 26 27 28 29 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.monthsperline:2
# No width or setting leaves less than one month per line.
$ orv rc.defaultwidth=10 calendar y | grep -c 20
25
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultwidth:10
$ orv rc.monthsperline=-2 calendar 2025 | grep -c 2025
12
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.monthsperline:-2
# The offset moves the span back a month, here across the year.
$ orv rc.calendar.offset=on calendar 1 2026

       December 2025             January 2026              February 2026      

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  49     1  2  3  4  5  6    1              1  2  3    6  1  2  3  4  5  6  7
  50  7  8  9 10 11 12 13    2  4  5  6  7  8  9 10    7  8  9 10 11 12 13 14
  51 14 15 16 17 18 19 20    3 11 12 13 14 15 16 17    8 15 16 17 18 19 20 21
  52 21 22 23 24 25 26 27    4 18 19 20 21 22 23 24    9 22 23 24 25 26 27 28
  53 28 29 30 31             5 25 26 27 28 29 30 31

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.offset:on
$ orv rc.calendar.offset=on rc.calendar.offset.value=-13 calendar 1 2026 | head -2

       December 2024             January 2025              February 2025      
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.offset:on
! Configuration override rc.calendar.offset.value:-13
# Holidays strictly inside the span are listed by date; one on the last day before it is not.
$ orv rc.calendar.holidays=full rc.holiday.a.name=Alpha rc.holiday.a.date=20260704 rc.holiday.b.name=Before rc.holiday.b.date=20260531 rc.holiday.c.name=Gamma rc.holiday.c.date=20260704 rc.holiday.d.name=Delta rc.holiday.d.date=20260615 rc.holiday.e.name=Later rc.holiday.e.date=20261001 calendar

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31


Date       Holiday
---------- -------
2026-06-15 Delta
2026-07-04 Alpha
2026-07-04 Gamma

! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.holidays:full
! Configuration override rc.holiday.a.name:Alpha
! Configuration override rc.holiday.a.date:20260704
! Configuration override rc.holiday.b.name:Before
! Configuration override rc.holiday.b.date:20260531
! Configuration override rc.holiday.c.name:Gamma
! Configuration override rc.holiday.c.date:20260704
! Configuration override rc.holiday.d.name:Delta
! Configuration override rc.holiday.d.date:20260615
! Configuration override rc.holiday.e.name:Later
! Configuration override rc.holiday.e.date:20261001
# The details run this program itself on the span; the words of an active context are no arguments.
$ orv rc.calendar.details=full calendar

         June 2026                 July 2026                August 2026       

     Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa      Su Mo Tu We Th Fr Sa
     -- -- -- -- -- -- --      -- -- -- -- -- -- --      -- -- -- -- -- -- --
  23     1  2  3  4  5  6   27           1  2  3  4   31                    1
  24  7  8  9 10 11 12 13   28  5  6  7  8  9 10 11   32  2  3  4  5  6  7  8
  25 14 15 16 17 18 19 20   29 12 13 14 15 16 17 18   33  9 10 11 12 13 14 15
  26 21 22 23 24 25 26 27   30 19 20 21 22 23 24 25   34 16 17 18 19 20 21 22
  27 28 29 30               31 26 27 28 29 30 31      35 23 24 25 26 27 28 29
                                                      36 30 31


ID Age Due        Description Urg
-- --- ---------- ----------- ----
 2 2w  2026-06-06 overdue     12.1
 1 1d  2026-06-18 due soon    7.43

2 tasks
! Configuration override rc.due:0
! Configuration override rc.verbose:label,affected,blank
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.details:full
$ orv rc.context=home rc.context.home=project:Home rc.calendar.details=full calendar | tail -4
 2 2w  2026-06-06 overdue     12.1
 1 1d  2026-06-18 due soon    7.43

2 tasks
! Configuration override rc.due:0
! Configuration override rc.verbose:label,affected,blank
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.context:home
! Configuration override rc.context.home:project:Home
! Configuration override rc.calendar.details:full
# Only a configured report may be the details report: read-only commands that write the rc file
# or run a shell are refused before anything runs.
$ orv rc.calendar.details=full rc.calendar.details.report=done calendar
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.details:full
! Configuration override rc.calendar.details.report:done
! The setting 'calendar.details.report' must contain a single report name.
[exit 2]
$ orv rc.calendar.details=full rc.calendar.details.report=nonesuch calendar
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.details:full
! Configuration override rc.calendar.details.report:nonesuch
! The setting 'calendar.details.report' must contain a single report name.
[exit 2]
$ orv rc.calendar.details=full rc.calendar.details.report=calendar calendar
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.calendar.details:full
! Configuration override rc.calendar.details.report:calendar
! The setting 'calendar.details.report' must contain a single report name.
[exit 2]
$ for r in config context execute; do orv rc.verbose=nothing rc.calendar.details=full rc.calendar.details.report=$r calendar 2>&1; echo "exit $?"; done
The setting 'calendar.details.report' must contain a single report name.
exit 2
The setting 'calendar.details.report' must contain a single report name.
exit 2
The setting 'calendar.details.report' must contain a single report name.
exit 2
$ cat orvrc
confirmation=off\nverbose=blank,footnote,label\n
$ cat data/pending.data | wc -l
3
# The words of an alias and of default.command are calendar arguments; a context's are not.
$ orv rc.alias.cy="calendar y" rc.context=home rc.context.home=project:Home cy | grep -cE '(June|September|December|March) 20'
4
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.alias.cy:calendar y
! Configuration override rc.context:home
! Configuration override rc.context.home:project:Home
$ orv rc.alias.c27="calendar 2027" c27 | grep -c '2027  '
4
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.alias.c27:calendar 2027
$ orv rc.default.command="calendar 3 2025" | head -2 | tr -s ' '
\
 March 2025 April 2025 May 2025 
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! [orv calendar 3 2025 rc.default.command=calendar 3 2025]
! Configuration override rc.default.command:calendar 3 2025
# Colours: weekend, today, due and overdue days, and the legend.
$ orv rc._forcecolor=on rc.verbose=nothing calendar | cat -v

         June 2026                 July 2026                August 2026       
^[[38;5;25m  23^[[0m     1  2  3  4  5 ^[[38;5;0m^[[48;5;9m 6^[[0m ^[[38;5;25m  27^[[0m           1  2  3 ^[[48;5;235m 4^[[0m ^[[38;5;25m  31^[[0m                   ^[[48;5;235m 1^[[0m
^[[38;5;25m  24^[[0m ^[[48;5;235m 7^[[0m  8  9 10 11 12 ^[[48;5;235m13^[[0m ^[[38;5;25m  28^[[0m ^[[48;5;235m 5^[[0m  6  7  8  9 10 ^[[48;5;235m11^[[0m ^[[38;5;25m  32^[[0m ^[[48;5;235m 2^[[0m  3  4  5  6  7 ^[[48;5;235m 8^[[0m
^[[38;5;25m  25^[[0m ^[[48;5;235m14^[[0m ^[[38;5;15m^[[48;5;25m15^[[0m 16 17 ^[[38;5;0m^[[48;5;1m18^[[0m 19 ^[[48;5;235m20^[[0m ^[[38;5;25m  29^[[0m ^[[48;5;235m12^[[0m 13 14 15 16 17 ^[[48;5;235m18^[[0m ^[[38;5;25m  33^[[0m ^[[48;5;235m 9^[[0m 10 11 12 13 14 ^[[48;5;235m15^[[0m
^[[38;5;25m  26^[[0m ^[[48;5;235m21^[[0m 22 23 24 25 26 ^[[48;5;235m27^[[0m ^[[38;5;25m  30^[[0m ^[[48;5;235m19^[[0m 20 21 22 23 24 ^[[48;5;235m25^[[0m ^[[38;5;25m  34^[[0m ^[[48;5;235m16^[[0m 17 18 19 20 21 ^[[48;5;235m22^[[0m
^[[38;5;25m  27^[[0m ^[[48;5;235m28^[[0m 29 30             ^[[38;5;25m  31^[[0m ^[[48;5;235m26^[[0m 27 28 29 30 31    ^[[38;5;25m  35^[[0m ^[[48;5;235m23^[[0m 24 25 26 27 28 ^[[48;5;235m29^[[0m
                                                    ^[[38;5;25m  36^[[0m ^[[48;5;235m30^[[0m 31

Legend: ^[[38;5;15m^[[48;5;25mtoday^[[0m, ^[[38;5;0m^[[48;5;1mdue^[[0m, ^[[38;5;15m^[[48;5;1mdue-today^[[0m, ^[[38;5;0m^[[48;5;9moverdue^[[0m, ^[[48;5;235mweekend^[[0m, ^[[38;5;0m^[[48;5;11mholiday^[[0m, ^[[38;5;25mweeknumber^[[0m.
