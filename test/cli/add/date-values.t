# A date value must be wholly a date: a text that only begins with one, and an epoch number
# beyond 32 bits, are refused with the date-format message and store nothing.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id >> orvrc
$ orv add One due:"2027-01-15 10:30"
! '2027-01-15 10:30' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ orv add Two "due:tomorrow 10:30"
! 'tomorrow 10:30' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ orv add Three "due:2027-01-15 banana split"
! '2027-01-15 banana split' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ orv add Four due:4000000000
! '4000000000' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ orv add Five due:99999999999
! '99999999999' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ ls data
hooks
# Whole dates, the largest 32-bit epoch and a full date and time still work.
$ orv add Six due:2027-01-15 && orv add Seven due:2147483647 && orv add Eight due:2027-01-15T10:30
Created task 1.
Created task 2.
Created task 3.
$ orv _get 1.due 2.due 3.due
2027-01-15T00:00:00 2038-01-19T03:14:07 2027-01-15T10:30:00
$ orv 1 modify due:"2027-02-01 x"
! '2027-02-01 x' is not a valid date in the 'Y-M-D' format.
[exit 2]
$ orv _get 1.due
2027-01-15T00:00:00
# Midsummer Eve is the Friday from 19 to 25 June and Midsummer Day the Saturday after it. In
# 2027 and 2032 19 June is a Saturday: the eve is then the 25th, not the day before the 19th.
$ orv add Eve due:midsommarafton && orv add Day due:midsommar
Created task 4.
Created task 5.
$ ORV_NOW=1782000000 orv add Eve due:midsommarafton && ORV_NOW=1782000000 orv add Day due:midsommar
Created task 6.
Created task 7.
$ ORV_NOW=1971000000 orv add Eve due:midsommarafton
Created task 8.
$ orv _get 4.due 5.due 6.due 7.due 8.due
2026-06-19T00:00:00 2026-06-20T00:00:00 2027-06-25T00:00:00 2027-06-26T00:00:00 2032-06-25T00:00:00
